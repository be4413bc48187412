#pragma once
// A set of single instances keyed by type, each created on first use and destroyed in the
// reverse order of creation. The run uses it for the game's modules, the runtime for its services.
#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace platform {

// The readable name of a type, with dots for scopes: "tamsel.configuration.State".
std::string readableTypeName(std::type_index type);

// Thrown when instances' constructors use each other; the message names the cycle.
struct RegistryCycle : std::logic_error {
  using std::logic_error::logic_error;
};

template <class Owner>
class Registry {
 public:
  explicit Registry(Owner& owner) : owner_(owner) {}
  Registry(const Registry&) = delete;
  Registry& operator=(const Registry&) = delete;
  ~Registry() { clear(); }

  // The instance of T, constructed as T(Owner&) the first time it is asked for. A constructor
  // that (through others) uses its own type throws RegistryCycle.
  template <class T>
  T& use() {
    auto it = index_.find(typeid(T));
    if (it != index_.end()) return *static_cast<T*>(it->second);
    Constructing guard(*this, typeid(T));
    auto holder = std::make_unique<Holder<T>>(owner_);
    T* raw = &holder->value;
    // The constructor may itself use other instances; register only once it has finished.
    index_.emplace(typeid(T), raw);
    order_.push_back(std::move(holder));
    return *raw;
  }

  template <class T>
  T* find() const {
    auto it = index_.find(typeid(T));
    return it == index_.end() ? nullptr : static_cast<T*>(it->second);
  }

  template <class T>
  bool loaded() const { return index_.count(typeid(T)) != 0; }

  void clear() {
    while (!order_.empty()) {
      order_.pop_back();
    }
    index_.clear();
  }

 private:
  // Marks a type as being constructed for the lifetime of its constructor call.
  struct Constructing {
    Constructing(Registry& r, std::type_index type) : registry(r) {
      auto& stack = r.constructing_;
      auto at = std::find(stack.begin(), stack.end(), type);
      if (at != stack.end()) {
        std::string cycle;
        for (auto i = at; i != stack.end(); ++i) cycle += readableTypeName(*i) + " -> ";
        throw RegistryCycle("instances use each other while being created: " + cycle + readableTypeName(type));
      }
      stack.push_back(type);
    }
    ~Constructing() { registry.constructing_.pop_back(); }
    Registry& registry;
  };
  struct Base {
    virtual ~Base() = default;
  };
  template <class T>
  struct Holder : Base {
    explicit Holder(Owner& o) : value(o) {}
    T value;
  };
  Owner& owner_;
  std::unordered_map<std::type_index, void*> index_;
  std::vector<std::unique_ptr<Base>> order_;
  std::vector<std::type_index> constructing_;
};

}  // namespace platform

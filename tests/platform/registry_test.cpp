/*
 * Checks that a registry builds a module the first time it is asked for, hands back the same
 * instance afterwards and destroys modules in reverse order. The modules log their construction
 * and destruction into a shared owner. Their constructors reach the registry through one global
 * pointer, so a test has to set it before the first request that nests another.
 */
#include "platform/registry.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace registry_test {

struct Owner {
  std::vector<std::string> built, destroyed;
};

struct Leaf {
  explicit Leaf(Owner& o) : owner(o) { o.built.push_back("Leaf"); }
  ~Leaf() { owner.destroyed.push_back("Leaf"); }
  Owner& owner;
};

struct Uses;
struct First;
struct Second;
struct Third;

// A registry reachable from the modules' constructors, as a run is.
platform::Registry<Owner>* current = nullptr;

struct First {
  explicit First(Owner&) { current->use<Second>(); }
};
struct Second {
  explicit Second(Owner&) { current->use<Third>(); }
};
struct Third {
  explicit Third(Owner&) { current->use<First>(); }
};

struct Uses {
  explicit Uses(Owner& o) : owner(o) {
    // Asking for Leaf before logging makes Leaf finish first, which gives the build order Leaf,
    // Uses.
    current->use<Leaf>();
    o.built.push_back("Uses");
  }
  ~Uses() { owner.destroyed.push_back("Uses"); }
  Owner& owner;
};

TEST(Registry, CreatesOnFirstUseAndDestroysInReverseOrder) {
  Owner owner;
  {
    // The inner block ends the registry before the lists are compared; the owner outlives it
    // because destructors still write to it.
    platform::Registry<Owner> r(owner);
    current = &r;
    Uses& u = r.use<Uses>();
    EXPECT_EQ(&u, &r.use<Uses>());
    EXPECT_TRUE(r.loaded<Leaf>());
    current = nullptr;
  }
  EXPECT_EQ(owner.built, (std::vector<std::string>{"Leaf", "Uses"}));
  EXPECT_EQ(owner.destroyed, (std::vector<std::string>{"Uses", "Leaf"}));
}

TEST(Registry, ACycleOfConstructorsNamesEveryModuleInIt) {
  Owner owner;
  platform::Registry<Owner> r(owner);
  current = &r;
  try {
    r.use<First>();
    ADD_FAILURE() << "no error for a cycle";
  } catch (const platform::RegistryCycle& e) {
    EXPECT_STREQ(e.what(),
                 "instances use each other while being created: registry_test.First -> registry_test.Second -> "
                 "registry_test.Third -> registry_test.First");
  }
  // Nothing half-built stays behind, and an unrelated module still loads.
  EXPECT_FALSE(r.loaded<First>());
  EXPECT_FALSE(r.loaded<Second>());
  r.use<Leaf>();
  EXPECT_TRUE(r.loaded<Leaf>());
  current = nullptr;
}

}  // namespace registry_test

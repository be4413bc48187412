/*
 * Turns a catalogue document into app records, then orders them, picks the one to show and builds
 * its store link. catalogueProblem() has to pass first, because parseCatalogue() indexes the
 * required blocks without testing them again. A fault in a single app, creative or graphic only
 * drops that part and is noted in a list. The ranking table carries app keys, which find() turns
 * back into records.
 */
#include "tamsel/ads/house_catalogue.hpp"

#include <algorithm>

#include "platform/files.hpp"

namespace tamsel::ads {

using platform::member;

namespace {

bool isText(const Json* v) { return v && v->is_string(); }
bool isObject(const Json* v) { return v && v->is_object(); }

std::string textOr(const Json& obj, const std::string& key, const std::string& fallback = "") {
  const Json* v = member(obj, key);
  return isText(v) ? v->get<std::string>() : fallback;
}

bool plainText(const Json* v) { return isText(v) && platform::isPlainName(v->get<std::string>()); }

std::optional<HouseCreative> parseCreative(const Json& c) {
  // The check on ImageName must come first, since the name is read below without another test.
  if (!c.is_object() || !plainText(member(c, "ImageName"))) return std::nullopt;
  HouseCreative out;
  out.imageName = c["ImageName"].get<std::string>();
  out.title = textOr(c, "CreativeTitle");
  out.text = textOr(c, "CreativeText");
  // An experiment that is not text is dropped without rejecting the creative; an empty one is kept
  // here but adds nothing to the link.
  if (const Json* e = member(c, "Experiment"); isText(e)) out.experiment = e->get<std::string>();
  return out;
}

std::optional<HouseApp> parseApp(const std::string& key, const Json& entry, std::vector<std::string>& skipped) {
  const Json* ranking = member(entry, "Ranking");
  if (!ranking || !ranking->is_number()) {
    skipped.push_back("app " + key + " has no Ranking");
    return std::nullopt;
  }
  HouseApp app;
  app.key = key;
  // The key stays the app's identity in the ranking and in find(); the package only goes into
  // links.
  app.package = textOr(entry, "Package", key);
  if (const Json* id = member(entry, "AppleID")) app.appleId = *id;
  app.ranking = ranking->get<double>();
  const Json* focused = member(entry, "isFocused");
  // Only a JSON true counts; the text "true" or the number 1 leaves the app unfocused.
  app.isFocused = focused && *focused == Json(true);
  for (auto it = entry["creatives"].begin(); it != entry["creatives"].end(); ++it) {
    // A size names a folder beside the graphics folder, so it must be a plain name other than that one.
    bool usableSize = platform::isPlainName(it.key()) && it.key() != kGraphicsFolder;
    auto creative = usableSize ? parseCreative(it.value()) : std::nullopt;
    if (!creative) {
      skipped.push_back("app " + key + ": creative " + it.key() + " lacks a plain ImageName or a plain size name");
      continue;
    }
    app.creatives.emplace(it.key(), std::move(*creative));
  }
  // A rejected 1x1 creative therefore leaves two lines, one for itself and one for the app, and
  // the app's other sizes go with it.
  if (!app.creatives.count(kMainSize)) {
    skipped.push_back("app " + key + " has no usable " + kMainSize + " creative");
    return std::nullopt;
  }
  return app;
}

}  // namespace

// The result points into apps, so it must not be kept once that vector is changed or the catalogue
// replaced.
const HouseApp* HouseCatalogue::find(const std::string& key) const {
  for (const auto& app : apps)
    if (app.key == key) return &app;
  return nullptr;
}

HouseApp* HouseCatalogue::find(const std::string& key) {
  // The cast only takes off the const added for this call; the catalogue itself is not const here.
  return const_cast<HouseApp*>(static_cast<const HouseCatalogue*>(this)->find(key));
}

// Reports the first problem only. Each block is known to be an object before its members are
// looked up, so the order of the checks matters.
std::optional<std::string> catalogueProblem(const Json& doc) {
  if (!doc.is_object()) return "the catalogue is not a JSON object";
  const Json* general = member(doc, "general");
  if (!isObject(general)) return "the catalogue has no general block";
  if (!isText(member(*general, "creatives_path")) || !isText(member(*general, "graphics_path")))
    return "general lacks creatives_path or graphics_path";
  const Json* apps = member(doc, "apps");
  if (!isObject(apps)) return "the catalogue has no apps block";
  for (auto it = apps->begin(); it != apps->end(); ++it)
    if (!isObject(member(it.value(), "creatives"))) return "app " + it.key() + " has no creatives block";
  if (!isObject(member(doc, "graphics"))) return "the catalogue has no graphics block";
  const Json* links = member(doc, "links");
  if (!isObject(links) || !isText(member(*links, "base"))) return "the catalogue has no links.base";
  return std::nullopt;
}

HouseCatalogue parseCatalogue(const Json& doc, std::vector<std::string>& skipped) {
  HouseCatalogue out;
  const Json& general = doc["general"];
  out.creativesPath = textOr(general, "creatives_path");
  out.graphicsPath = textOr(general, "graphics_path");
  if (const Json* changed = member(general, "Changed"); changed && changed->is_number())
    out.changed = changed->get<double>();
  if (const Json* direct = member(general, "direct_link")) out.directLink = *direct;
  // Added up front so that the size is listed even when no app turns out usable.
  out.sizes.insert(kMainSize);
  for (auto it = doc["apps"].begin(); it != doc["apps"].end(); ++it) {
    auto app = parseApp(it.key(), it.value(), skipped);
    if (!app) continue;
    // The sizes must be collected before the next line moves the app away.
    for (const auto& [size, creative] : app->creatives) out.sizes.insert(size);
    out.apps.push_back(std::move(*app));
  }
  for (auto it = doc["graphics"].begin(); it != doc["graphics"].end(); ++it) {
    if (plainText(&it.value())) out.graphics.emplace(it.key(), it.value().get<std::string>());
    else skipped.push_back("graphic " + it.key() + " has no plain file name");
  }
  out.linkBase = doc["links"]["base"].get<std::string>();
  if (const Json* suffix = member(doc["links"], "suffix"); isText(suffix)) out.linkSuffix = suffix->get<std::string>();
  return out;
}

std::vector<RankItem> rankingTable(const HouseCatalogue& catalogue) {
  std::vector<RankItem> out;
  for (const auto& app : catalogue.apps) out.push_back({app.key, app.ranking});
  // Rankings 5, 9, 5 give the 9, then the two fives in their old order. The comparison must stay
  // strict, as the sort requires.
  std::stable_sort(out.begin(), out.end(), [](const RankItem& a, const RankItem& b) { return a.ranking > b.ranking; });
  return out;
}

std::optional<std::size_t> rotationPick(const std::vector<RankItem>& ranking,
                                        const std::optional<std::string>& shownThisSession,
                                        const std::optional<std::string>& shownBefore,
                                        const std::function<bool(const std::string&)>& canShow) {
  const std::size_t n = ranking.size();
  if (n == 0) return std::nullopt;
  auto positionOf = [&](const std::string& package) -> std::optional<std::size_t> {
    for (std::size_t i = 0; i < n; ++i)
      if (ranking[i].package == package) return i;
    return std::nullopt;
  };
  std::size_t p = 0;
  // With one app the start stays at 0; the fallback start of 1 below would lie outside the list.
  if (n > 1) {
    if (shownThisSession) {
      p = positionOf(*shownThisSession).value_or(0);
    } else if (shownBefore) {
      auto last = positionOf(*shownBefore);
      // With four apps and the last one shown at position 3, (3 + 1) % 4 starts again at 0.
      p = last ? (*last + 1) % n : 1;
    }
  }
  // Tries each position once: with three apps and a start of 2, the order is 2, 0, 1. If canShow
  // refuses them all, the loop ends without a pick.
  for (std::size_t attempts = 0; attempts < n; ++attempts, p = (p + 1) % n)
    if (canShow(ranking[p].package)) return p;
  return std::nullopt;
}

std::string buildStoreUrl(const HouseCatalogue& catalogue, const HouseApp& app, const std::string& size,
                          const std::string& platformName) {
  // This form uses the app's ID in place of the package and ignores the creative size; a missing
  // ID or suffix adds nothing.
  if (platformName == "apple")
    return catalogue.linkBase + (app.appleId.is_null() ? "" : platform::textOf(app.appleId)) +
           catalogue.linkSuffix.value_or("");
  std::string link = catalogue.linkBase + app.package;
  if (platformName != "google" || !catalogue.linkSuffix) return link;
  // For size 1x1, experiment "b" and a focused app, the link is the base, the package and the
  // suffix, followed by "1x1_b_FOCUSED".
  link += *catalogue.linkSuffix + size;
  auto creative = app.creatives.find(size);
  if (creative != app.creatives.end() && creative->second.experiment && !creative->second.experiment->empty())
    link += "_" + *creative->second.experiment;
  if (app.isFocused) link += "_FOCUSED";
  return link;
}

}  // namespace tamsel::ads

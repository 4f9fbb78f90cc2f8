/*
 * Turns the tournament JSON text into a checked TournamentData, or into an error.
 * LoadTournamentData reads the file and hands its text to ParseTournamentData, which goes through
 * the names, avatars, player avatar and tournaments in that order. Text and Colour read single
 * fields for it. They share one JsonReader, whose ok() turns false at a failure; later sections
 * are then skipped, and the half-filled data is dropped in favour of the error.
 */
#include "tournament/manager/tournament_data.h"

#include <algorithm>
#include <cctype>

#include "content/builder/common/json_reader.h"
#include "engine/resources/resources.h"

using content::Json;
using content::JsonReader;

namespace {

// Counts bytes, not characters: a common Chinese character takes 3 bytes in UTF-8, so 21 of them
// (63 bytes) fit and 22 (66 bytes) do not.
constexpr size_t kMaxTextBytes = 64;

bool Blank(const std::string& s) {
  // all_of is true for an empty range, so an empty string counts as blank too. The unsigned char
  // keeps the bytes of UTF-8 text non-negative, as isspace requires.
  return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

std::string Text(JsonReader& r, const Json& object, std::string_view key, const std::string& path) {
  std::string s = r.String(object, key, path);
  const std::string field = JsonReader::Join(path, key);
  // Checked only while r is ok, so a field that has already failed is not failed a second time for
  // being blank.
  if (r.ok() && Blank(s)) r.Fail(field, "must not be empty");
  if (r.ok() && s.size() > kMaxTextBytes)
    r.Fail(field, "must be at most " + std::to_string(kMaxTextBytes) + " bytes");
  return s;
}

engine::Color Colour(JsonReader& r, const Json& object, std::string_view key,
                     const std::string& path) {
  const std::string field = JsonReader::Join(path, key);
  const Json* list = r.Array(object, key, path);
  engine::Color c = engine::Color::White();
  if (!list || !r.ok()) return c;
  // The length is settled before the loop, which reads exactly elements 0 to 2.
  if (list->size() != 3) {
    r.Fail(field, "must be three numbers [r, g, b]");
    return c;
  }
  // Pairs list position with channel: [1, 0.5, 0] gives r = 1, g = 0.5, b = 0.
  float* channels[3] = {&c.r, &c.g, &c.b};
  for (size_t i = 0; i < 3; ++i) {
    const Json& v = (*list)[i];
    if (!v.is_number()) {
      r.Fail(JsonReader::Index(field, i), "must be a number");
      return c;
    }
    *channels[i] = r.InRange(v.get<float>(), 0.0f, 1.0f, JsonReader::Index(field, i));
  }
  return c;
}

}  // namespace

content::Loaded<TournamentData> ParseTournamentData(const std::string& text,
                                                    const std::string& file) {
  content::Loaded<Json> parsed = content::ParseJsonText(text, file);
  if (!parsed) return parsed.error();
  const Json& root = parsed.value();
  JsonReader r(file);
  if (!root.is_object()) return content::LoadError{file, "", "must hold one JSON object"};

  TournamentData data;
  if (const Json* names = r.Array(root, "aiNames", ""); names && r.ok()) {
    if (names->empty()) r.Fail("aiNames", "needs at least one name");
    for (size_t i = 0; i < names->size() && r.ok(); ++i) {
      const std::string at = JsonReader::Index("aiNames", i);
      const Json& v = (*names)[i];
      if (!v.is_string()) {
        r.Fail(at, "must be a string");
        break;
      }
      const std::string name = v.get<std::string>();
      if (Blank(name))
        r.Fail(at, "must not be empty");
      else if (name.size() > kMaxTextBytes)
        r.Fail(at, "must be at most 64 bytes");
      // A name that failed is pushed too, but the loop then ends and the error is returned in
      // place of data.
      data.aiNames.push_back(name);
    }
  }
  if (const Json* avatars = r.Array(root, "aiAvatars", ""); avatars && r.ok()) {
    if (avatars->empty()) r.Fail("aiAvatars", "needs at least one avatar");
    for (size_t i = 0; i < avatars->size() && r.ok(); ++i) {
      const std::string at = JsonReader::Index("aiAvatars", i);
      const Json& a = (*avatars)[i];
      if (!a.is_object()) {
        r.Fail(at, "must be an object");
        break;
      }
      HelmetAvatarData avatar;
      avatar.name = Text(r, a, "name", at);
      avatar.background = Colour(r, a, "background", at);
      avatar.helmet = Colour(r, a, "helmet", at);
      avatar.visor = Colour(r, a, "visor", at);
      avatar.stripe = Colour(r, a, "stripe", at);
      data.aiAvatars.push_back(avatar);
    }
  }
  if (const Json* a = r.OptionalObject(root, "playerAvatar", ""); a && r.ok()) {
    HelmetAvatarData avatar;
    avatar.name = Text(r, *a, "name", "playerAvatar");
    avatar.background = Colour(r, *a, "background", "playerAvatar");
    avatar.helmet = Colour(r, *a, "helmet", "playerAvatar");
    avatar.visor = Colour(r, *a, "visor", "playerAvatar");
    avatar.stripe = Colour(r, *a, "stripe", "playerAvatar");
    data.playerAvatar = avatar;
  }
  if (const Json* list = r.Array(root, "tournaments", ""); list && r.ok()) {
    if (list->empty()) r.Fail("tournaments", "needs at least one tournament");
    // 16 entries pass; with 17 the failure also keeps the loop below from running.
    if (list->size() > static_cast<size_t>(kMaxTournaments))
      r.Fail("tournaments", "holds at most " + std::to_string(kMaxTournaments) + " tournaments");
    for (size_t i = 0; i < list->size() && r.ok(); ++i) {
      const std::string at = JsonReader::Index("tournaments", i);
      const Json& t = (*list)[i];
      if (!t.is_object()) {
        r.Fail(at, "must be an object");
        break;
      }
      TournamentEntryData entry;
      entry.title = Text(r, t, "title", at);
      // 0 is a valid fee or prize; PayFinalResult then pays nothing for it.
      entry.entryFeeCoins = r.InRange(r.Int(t, "entryFeeCoins", at), 0, kMaxTournamentCoins,
                                      JsonReader::Join(at, "entryFeeCoins"));
      entry.winPrizeCoins = r.InRange(r.Int(t, "winPrizeCoins", at), 0, kMaxTournamentCoins,
                                      JsonReader::Join(at, "winPrizeCoins"));
      const std::string trophyAt = JsonReader::Join(at, "trophy");
      if (const Json* trophy = r.Object(t, "trophy", at); trophy && r.ok()) {
        entry.trophy.name = Text(r, *trophy, "name", trophyAt);
        entry.trophy.metal = Colour(r, *trophy, "metal", trophyAt);
        entry.trophy.base = Colour(r, *trophy, "base", trophyAt);
      }
      data.tournaments.push_back(entry);
    }
  }
  // Needed although the loops stop at a failure: stopping alone leaves data incomplete, and this
  // test keeps it from being returned.
  if (!r.ok()) return r.error();
  return data;
}

content::Loaded<TournamentData> LoadTournamentData() {
  const std::string file = kTournamentDataFile;
  const std::optional<std::string> text = engine::Resources::ReadContentFile(file);
  if (!text) return content::LoadError{file, "", "file not found in the content folder"};
  return ParseTournamentData(*text, file);
}

// Analytics sinks: the JSON lines file and the process's current service.
#include "engine/services/analytics.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>

#include "engine/app/data_directory.h"
#include "engine/core/log.h"
#include "engine/services/json_lines_analytics.h"
#include "tests/engine/prefs/temp_dir.h"

namespace {

using engine::JsonLinesAnalytics;
using nlohmann::json;

// Writes events through the analytics sinks and checks what can be read back, from the file for
// JsonLinesAnalytics and from the event list for MemoryAnalytics. The file tests split the output
// into lines with this helper and parse each line as JSON, so a record that spills over a line
// break shows up as a wrong count or a parse failure. The sink is closed before its file is read
// where the last lines matter. The current service and the data directory override are shared by
// the whole process, so the tests that change them set them back.
std::vector<std::string> Lines(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool IsIsoUtc(const std::string& text) {
  // regex_match must cover the whole text, so exactly three fraction digits and the final Z are
  // required. Only the shape is checked: a month of 99 would pass.
  static const std::regex pattern(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z)");
  return std::regex_match(text, pattern);
}

TEST(JsonLinesAnalytics, WritesOneParseableObjectPerLine) {
  test::TempDir dir;
  const std::filesystem::path file = dir / "analytics.jsonl";
  {
    // The inner block destroys this sink before a second one opens the same path, so the sixth
    // line proves that opening appends and does not truncate.
    JsonLinesAnalytics analytics(file);
    analytics.Event("level_started_1", "level_started_1", "started");
    analytics.Event("gameplay_ended");
    analytics.Event("say \"hi\"\nnext line", "key\twith tab", "值 \\ end");
    // These bytes are not valid UTF-8: \xff and \xfe never occur in it, and \xc3 is a lead byte
    // without its continuation. Each must become one U+FFFD, which is EF BF BD in the expectations
    // below, because JSON text has to be valid UTF-8.
    analytics.Event("bad\xff\xfe utf8", "p", "\xc3");
    analytics.SetUserProperty("language", "Chinese");
  }
  {
    JsonLinesAnalytics again(file);  // a later session appends
    again.Event("main_menu_started", "main_menu_started", "started");
  }

  const std::vector<std::string> lines = Lines(file);
  // Four events and one user property from the first sink, one event from the second. The event
  // name with a line break in it must be written escaped, or it would add a line here.
  ASSERT_EQ(lines.size(), 6u);
  std::vector<json> parsed;
  for (const std::string& line : lines) {
    // The last argument turns exceptions off: a bad line gives a discarded value, and the
    // assertion can then print the line.
    json value = json::parse(line, nullptr, false);
    ASSERT_FALSE(value.is_discarded()) << line;
    parsed.push_back(value);
  }
  EXPECT_EQ(parsed[0]["event"], "level_started_1");
  EXPECT_EQ(parsed[0]["params"], json({{"level_started_1", "started"}}));
  EXPECT_TRUE(IsIsoUtc(parsed[0]["time"])) << parsed[0]["time"];
  EXPECT_EQ(parsed[1]["event"], "gameplay_ended");
  EXPECT_EQ(parsed[1]["params"], json::object());
  EXPECT_EQ(parsed[2]["event"], "say \"hi\"\nnext line");
  EXPECT_EQ(parsed[2]["params"], json({{"key\twith tab", "值 \\ end"}}));
  EXPECT_EQ(parsed[3]["event"], "bad\xEF\xBF\xBD\xEF\xBF\xBD utf8");
  EXPECT_EQ(parsed[3]["params"]["p"], "\xEF\xBF\xBD");
  EXPECT_EQ(parsed[4]["user_property"], "language");
  EXPECT_EQ(parsed[4]["value"], "Chinese");
  EXPECT_TRUE(IsIsoUtc(parsed[4]["time"]));
  EXPECT_EQ(parsed[5]["event"], "main_menu_started");
}

TEST(JsonLinesAnalytics, StartsANewFileWhenTheOldOneIsFull) {
  test::TempDir dir;
  const std::filesystem::path file = dir / "analytics.jsonl";
  // The limit is 1000 bytes per file. The names and value alone take 17 + 17 + 7 = 41 bytes per
  // event, so 100 events need over 4100 bytes and the switch to a new file happens more than once.
  JsonLinesAnalytics analytics(file, 1000);
  for (int i = 0; i < 100; ++i)
    analytics.Event("free_mode_started", "free_mode_started", "started");
  EXPECT_LE(std::filesystem::file_size(file), 1000u);
  EXPECT_LE(std::filesystem::file_size(dir / "analytics.jsonl.1"), 1000u);
  for (const auto& part : {file, dir / "analytics.jsonl.1"}) {
    // Both files must hold whole records only, so no event may be split between the old file and
    // the new one.
    for (const std::string& line : Lines(part)) {
      EXPECT_FALSE(json::parse(line, nullptr, false).is_discarded()) << line;
    }
  }
}

TEST(JsonLinesAnalytics, AFileThatCannotBeWrittenDropsEventsWithOneWarning) {
  test::TempDir dir;
  engine::LogCapture log;
  // The folder "missing" is not there and the sink does not make it, so none of the five events
  // can be written, yet they give one warning together.
  JsonLinesAnalytics analytics(dir / "missing" / "analytics.jsonl");
  for (int i = 0; i < 5; ++i) analytics.Event("gameplay_started", "gameplay_started", "started");
  EXPECT_EQ(log.CountLevel(engine::LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains("missing/analytics.jsonl"));
}

TEST(JsonLinesAnalytics, DefaultsToTheDataDirectory) {
  test::TempDir dir;
  engine::DataDirectory::SetOverride(dir.path());
  {
    JsonLinesAnalytics analytics;
    EXPECT_EQ(analytics.path(), dir / "analytics.jsonl");
    analytics.Event("tournament_started", "tournament_started", "started");
  }
  engine::DataDirectory::SetOverride({});
  EXPECT_EQ(Lines(dir / "analytics.jsonl").size(), 1u);
}

TEST(Analytics, TheCurrentServiceIsMemoryUntilReplaced) {
  // Passing null puts a new, empty memory sink in place, so events left by earlier tests cannot
  // disturb the count of 1 below.
  engine::Analytics::SetCurrent(nullptr);
  engine::MemoryAnalytics* memory = engine::Analytics::CurrentMemory();
  ASSERT_NE(memory, nullptr);
  engine::Analytics::Current().Event("career_mode_started", "career_mode_started", "started");
  ASSERT_EQ(memory->events().size(), 1u);
  EXPECT_EQ(memory->events()[0].params[0],
            std::make_pair(std::string("career_mode_started"), std::string("started")));

  test::TempDir dir;
  engine::Analytics::SetCurrent(std::make_unique<JsonLinesAnalytics>(dir / "a.jsonl"));
  EXPECT_EQ(engine::Analytics::CurrentMemory(), nullptr);
  engine::Analytics::Current().Event("level_failed_3", "level_failed_3", "failed");
  engine::Analytics::SetCurrent(nullptr);  // closes the file
  EXPECT_EQ(Lines(dir / "a.jsonl").size(), 1u);
  ASSERT_NE(engine::Analytics::CurrentMemory(), nullptr);
  EXPECT_TRUE(engine::Analytics::CurrentMemory()->events().empty());
}

TEST(MemoryAnalytics, KeepsOnlyTheLatestEvents) {
  engine::MemoryAnalytics memory;
  // Five more than fit: e0 to e4 are pushed out from the front and e5 is the oldest left.
  const int total = static_cast<int>(engine::MemoryAnalytics::kMaxEvents) + 5;
  for (int i = 0; i < total; ++i) memory.Event("e" + std::to_string(i));
  EXPECT_EQ(memory.events().size(), engine::MemoryAnalytics::kMaxEvents);
  EXPECT_EQ(memory.events().front().name, "e5");
  EXPECT_EQ(memory.Count("e4"), 0);
  EXPECT_EQ(memory.Count("e" + std::to_string(total - 1)), 1);
}

}  // namespace

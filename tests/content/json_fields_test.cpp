// The content files' field reader: vectors written [x, y, z].
#include "content/builder/common/json_fields.h"

#include <gtest/gtest.h>

namespace {

using content::Json;
using content::JsonFields;
using content::JsonReader;

// Every case starts from the vector 7, 7, 7, which lies inside the range but appears in no case's
// JSON, so a field that was left alone can be told from one that was read.
TEST(JsonFieldsVector, ReadsInRangeAndRefusesEverythingElseWithTheFieldNamed) {
  struct Case {
    const char* json;
    const char* error;  // nullptr: read
  };
  // Wrong shape and wrong range have different messages: a short list, a string among the numbers
  // and a bare number share the first, while 11 is a proper number just past the limit of 10
  // passed to Read.
  const Case cases[] = {
      {R"({"v": [1, -2.5, 3]})", nullptr},
      {R"({})", nullptr},
      {R"({"v": [1, 2]})", "expected [x, y, z]"},
      {R"({"v": [1, "2", 3]})", "expected [x, y, z]"},
      {R"({"v": 4})", "expected [x, y, z]"},
      {R"({"v": [1, 2, 11]})", "each of x, y, z must lie in -10 .. 10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    JsonReader reader("car.json");
    const Json object = Json::parse(c.json);
    JsonFields f(reader, object, "body");
    engine::Vector3 v{7.0f, 7.0f, 7.0f};
    f.Read("v", v, -10.0f, 10.0f);
    f.Finish();
    if (!c.error) {
      ASSERT_TRUE(reader.ok()) << reader.error().ToString();
      if (object.contains("v")) {
        EXPECT_EQ(v, engine::Vector3(1.0f, -2.5f, 3.0f));
      } else {
        EXPECT_EQ(v, engine::Vector3(7.0f, 7.0f, 7.0f)) << "absent keeps the default";
      }
    } else {
      ASSERT_FALSE(reader.ok());
      // The reported field joins the prefix "body" given to JsonFields with the key "v".
      EXPECT_EQ(reader.error().field, "body.v");
      EXPECT_EQ(reader.error().message, c.error);
      EXPECT_EQ(v, engine::Vector3(7.0f, 7.0f, 7.0f)) << "a refused vector changes nothing";
    }
  }
}

}  // namespace

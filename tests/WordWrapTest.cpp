#include <gtest/gtest.h>

#include <string>

#include "plain/WordWrap.h"

namespace kv {
namespace {

TEST(WordWrap, BreaksAtBlanksSoNoWordIsSplit) {
  const struct {
    std::string_view line;
    std::size_t width;
    std::string lines;
  } cases[] = {
      {"Press RETURN to continue or ESCAPE to end.", 0,
       "Press RETURN to continue or ESCAPE to end."},
      {"Press RETURN to continue or ESCAPE to end.", 42,
       "Press RETURN to continue or ESCAPE to end."},
      {"Press RETURN to continue or ESCAPE to end.", 39,
       "Press RETURN to continue or ESCAPE to\nend."},
      {"Press RETURN to continue", 12, "Press RETURN\nto continue"},
      {"Press RETURN to continue", 13, "Press RETURN\nto continue"},
      // The blanks at a break go, however many; a table's blanks elsewhere stay.
      {"\"1\"       communication port number", 12, "\"1\"\ncommunicatio\nn port\nnumber"},
      {"\"1\"       port", 20, "\"1\"       port"},
      {"\"1\"       port", 5, "\"1\"\nport"},
      // A word longer than the line can only be cut.
      {"ZMODEMU", 4, "ZMOD\nEMU"},
      {"", 10, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(wrapped(c.line, c.width), c.lines) << c.line << c.width;
}

}  // namespace
}  // namespace kv

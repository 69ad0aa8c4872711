#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "print_request.h"

namespace vesk::host {
namespace {

struct RequestCase {
  const char *payload;
  std::optional<PrintRequest> expected;
};

TEST(PrintRequest, ReadsTheFormatPaperMarginsAndDialogOrRejectsTheWholeRequest) {
  const std::vector<RequestCase> cases = {
      {R"({"format":"thermal","width_mm":80,"height_mm":143})",
       PrintRequest{"thermal", {80, 143, 0, 0, 0, 0}, false}},
      {R"({"format":"tally_half_a4","width_mm":210,"height_mm":148.5,"dialog":true,
           "margins_mm":{"top":4,"right":3.5,"bottom":4,"left":3.5},"extra":[1]})",
       PrintRequest{"tally_half_a4", {210, 148.5, 4, 3.5, 4, 3.5}, true}},
      {R"({"format":"thermal","width_mm":58,"height_mm":20,"margins_mm":{"left":2}})",
       PrintRequest{"thermal", {58, 20, 0, 0, 0, 2}, false}},
      {R"({"format":"thermal","width_mm":120,"height_mm":5000,"dialog":false})",
       PrintRequest{"thermal", {120, 5000, 0, 0, 0, 0}, false}},
      // Not a request at all.
      {"null", std::nullopt},
      {R"("thermal")", std::nullopt},
      {R"([80,143])", std::nullopt},
      // Unknown or missing format.
      {R"({"width_mm":80,"height_mm":143})", std::nullopt},
      {R"({"format":"Thermal","width_mm":80,"height_mm":143})", std::nullopt},
      {R"({"format":"a4","width_mm":210,"height_mm":297})", std::nullopt},
      // Sizes missing, of the wrong type or out of range.
      {R"({"format":"thermal","height_mm":143})", std::nullopt},
      {R"({"format":"thermal","width_mm":"80","height_mm":143})", std::nullopt},
      {R"({"format":"thermal","width_mm":19.9,"height_mm":143})", std::nullopt},
      {R"({"format":"thermal","width_mm":501,"height_mm":143})", std::nullopt},
      {R"({"format":"thermal","width_mm":80,"height_mm":5001})", std::nullopt},
      {R"({"format":"thermal","width_mm":80,"height_mm":-143})", std::nullopt},
      // Margins malformed or leaving less than 10 mm to print on.
      {R"({"format":"thermal","width_mm":80,"height_mm":143,"margins_mm":0})", std::nullopt},
      {R"({"format":"thermal","width_mm":80,"height_mm":143,"margins_mm":{"top":-1}})",
       std::nullopt},
      {R"({"format":"thermal","width_mm":80,"height_mm":143,"margins_mm":{"top":"2"}})",
       std::nullopt},
      {R"({"format":"thermal","width_mm":80,"height_mm":143,"margins_mm":{"left":51}})",
       std::nullopt},
      {R"({"format":"thermal","width_mm":40,"height_mm":143,"margins_mm":{"left":15,"right":15.1}})",
       std::nullopt},
      {R"({"format":"thermal","width_mm":80,"height_mm":30,"margins_mm":{"top":10,"bottom":10.5}})",
       std::nullopt},
      // The dialog flag must be a boolean.
      {R"({"format":"thermal","width_mm":80,"height_mm":143,"dialog":1})", std::nullopt},
      {R"({"format":"thermal","width_mm":80,"height_mm":143,"dialog":"yes"})", std::nullopt},
  };
  for (const RequestCase &c : cases) {
    SCOPED_TRACE(c.payload);
    EXPECT_EQ(parse_print_request(nlohmann::json::parse(c.payload)), c.expected);
  }
}

} // namespace
} // namespace vesk::host

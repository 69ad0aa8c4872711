// POST /v1/vendor/terminals: the code of this device in the store, made once.
#include "api/terminals.h"

#include <algorithm>
#include <regex>

#include "api/clock.h"
#include "api/families.h"
#include "api/input.h"
#include "storage/terminals.h"

namespace vesk::cloud::api {

namespace terminals {

std::string code_text(int64_t seq) {
  static constexpr char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string out;
  // Yields the lowest digit first, hence the reverse at the end: 71 gives Z, then 1, and becomes
  // 1Z.
  for (int64_t n = seq; n > 0; n /= 36)
    out += digits[n % 36];
  // Padded before the reverse, so the zeros end up in front. Zero or a negative number skips the
  // loop above and gives 00.
  while (out.size() < 2)
    out += '0';
  std::reverse(out.begin(), out.end());
  return out;
}

int64_t skip_reserved(int64_t seq) {
  std::string code = code_text(seq);
  if (code[0] != 'X')
    return seq;
  // "X..." of this length are all skipped at once: the next number starts with "Y".
  int64_t place = 1;
  for (size_t i = 1; i < code.size(); ++i)
    place *= 36;
  // 34 is the value of Y and place the weight of the first digit: for 1188 (X0) place is 36 and
  // the result is 1224 (Y0).
  return 34 * place;
}

} // namespace terminals

namespace {

http::Response register_terminal(Call &call) {
  static const std::regex device_form(R"([A-Za-z0-9_-]{8,64})");
  std::string device_id = call.body.contains("device_id") && call.body["device_id"].is_string()
                              ? call.body["device_id"].get<std::string>()
                              : std::string();
  if (!std::regex_match(device_id, device_form)) {
    Errors errors;
    errors.add("device_id", "The device id must be 8 to 64 letters, digits, _ or -.");
    return invalid(errors);
  }
  return call.db.write([&](storage::Connection &c) -> http::Response {
    auto terminal = storage::find_terminal(c, call.store_id(), device_id);
    // A known device gets its stored code again, so the call can be repeated. A new one takes the
    // number after the store's last: 1187 (WZ) is followed by 1224 (Y0), which is stored, so the
    // next device gets 1225.
    if (!terminal) {
      int64_t seq = terminals::skip_reserved(storage::last_terminal_seq(c, call.store_id()) + 1);
      terminal = storage::Terminal{device_id, seq, terminals::code_text(seq)};
      storage::insert_terminal(c, call.store_id(), *terminal, clock::now_iso());
    }
    return ok({{"terminal", {{"code", terminal->code}, {"device_id", terminal->device_id}}}});
  });
}

} // namespace

void add_terminal_routes(RouteTable &routes) {
  routes.add("POST", "/v1/vendor/terminals", {Access::StoreUser, register_terminal, kSignInBody});
}

} // namespace vesk::cloud::api

/*
 * Builds the chat texts and the links that carry them. A message starts from the store's own
 * template or a built-in one, and fill() puts in values read leniently from the JSON records, so a
 * missing field leaves a blank or 0.00 instead of failing. The link builders percent-encode free
 * text with uri_encode() and return an empty string when there is nobody to address. Nothing here
 * keeps state between calls.
 */
#include "api/messages.h"

#include "api/money.h"
#include <cctype>

namespace vesk::cloud::api::messages {

using json = nlohmann::json;

const char *const kDefaultInvoiceTemplate = "\U0001F9FE *INVOICE #{inv_id}* from *{store_name}*\n"
                                            "Date: {date}\n"
                                            "Total: {currency} {total}\n"
                                            "Paid: {currency} {paid}\n"
                                            "Due: {currency} {due}\n"
                                            "Thank you for shopping with us!";
const char *const kDefaultReminderTemplate =
    "\U0001F514 *PAYMENT REMINDER*\n"
    "Dear {customer_name}, you have a pending balance of *{currency} {due_amount}* at "
    "{store_name}.\n"
    "Please clear via UPI: {upi_id}. Thank you!";

namespace {

// A value of another type, such as a number, counts as missing and gives empty text.
std::string text_of(const json &record, const char *key) {
  if (!record.is_object() || !record.contains(key))
    return "";
  const json &v = record[key];
  return v.is_string() ? v.get<std::string>() : "";
}

// An amount of an answer record as text with two decimals.
std::string amount_of(const json &record, const char *key) {
  if (!record.is_object() || !record.contains(key) || !record[key].is_number())
    return money::text(0);
  // from_number() refuses negative amounts and those above its maximum, and these print as 0.00
  // too.
  return money::text(money::from_number(record[key].get<double>()).value_or(0));
}

std::string template_of(const json &store, const char *key, const char *fallback) {
  std::string tmpl = text_of(store, key);
  return tmpl.empty() ? fallback : tmpl;
}

} // namespace

// Works byte by byte on the UTF-8 text, so a space becomes %20 and a two-byte letter becomes two
// escapes, as é gives %C3%A9. The characters left alone are those encodeURIComponent leaves alone
// in JavaScript.
std::string uri_encode(const std::string &text) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~' || c == '!' || c == '*' ||
        c == '\'' || c == '(' || c == ')') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// Goes through the template once and never rescans what it inserted, so a customer name that
// contains {total} is printed as it stands. In "Hi {name}" the braces are at 3 and 8, the tag is
// the 4 characters from 4, and the scan goes on at 9.
std::string fill(const std::string &tmpl, const std::map<std::string, std::string> &values) {
  std::string out;
  size_t i = 0;
  while (i < tmpl.size()) {
    size_t open = tmpl.find('{', i);
    size_t close = open == std::string::npos ? open : tmpl.find('}', open);
    // Without a complete pair of braces ahead, the rest is copied as it is and the loop ends.
    if (close == std::string::npos) {
      out += tmpl.substr(i);
      break;
    }
    out += tmpl.substr(i, open - i);
    auto it = values.find(tmpl.substr(open + 1, close - open - 1));
    out += it == values.end() ? tmpl.substr(open, close - open + 1) : it->second;
    i = close + 1;
  }
  return out;
}

// Drops spaces, plus signs and punctuation from the phone, so "+1 (555) 01" becomes 155501. The
// base must already end where the digits belong.
std::string chat_link(const std::string &base, const std::string &phone, const std::string &text) {
  std::string digits;
  for (char c : phone)
    if (c >= '0' && c <= '9')
      digits += c;
  if (digits.empty())
    return "";
  return base + digits + "?text=" + uri_encode(text);
}

// due and due_amount carry the same value, so a store's template may use either tag.
std::string invoice_message(const json &store, const json &order) {
  return fill(template_of(store, "whatsapp_invoice_msg", kDefaultInvoiceTemplate),
              {{"store_name", text_of(store, "name")},
               {"customer_name", text_of(order, "customer_name")},
               {"inv_id", text_of(order, "inv_id")},
               {"date", text_of(order, "date")},
               {"currency", text_of(store, "currency")},
               {"total", amount_of(order, "amount")},
               {"paid", amount_of(order, "paid")},
               {"due", amount_of(order, "due")},
               {"due_amount", amount_of(order, "due")},
               {"upi_id", text_of(store, "upi_id")}});
}

// Here total also means the customer's whole outstanding balance, the same as due and due_amount.
std::string reminder_message(const json &store, const json &customer) {
  std::string due = amount_of(customer, "total_due");
  return fill(template_of(store, "whatsapp_reminder_msg", kDefaultReminderTemplate),
              {{"store_name", text_of(store, "name")},
               {"customer_name", text_of(customer, "name")},
               {"currency", text_of(store, "currency")},
               {"due", due},
               {"due_amount", due},
               {"total", due},
               {"upi_id", text_of(store, "upi_id")}});
}

std::string upi_link(const std::string &upi_id, const std::string &upi_name,
                     const std::string &amount, const std::string &note) {
  if (upi_id.empty())
    return "";
  // The amount goes in without encoding, so it must already be plain decimal text such as
  // money::text() makes.
  return "upi://pay?pa=" + uri_encode(upi_id) + "&pn=" + uri_encode(upi_name) + "&am=" + amount +
         "&cu=INR&tn=" + uri_encode(note);
}

} // namespace vesk::cloud::api::messages

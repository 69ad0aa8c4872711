// Texts and links the service hands out: WhatsApp chats from the store's templates, UPI links.
#pragma once

#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace vesk::cloud::api::messages {

extern const char *const kDefaultInvoiceTemplate;
extern const char *const kDefaultReminderTemplate;

std::string uri_encode(const std::string &text);
// Replaces every {tag} whose name is in `values`; unknown tags stay as written.
std::string fill(const std::string &tmpl, const std::map<std::string, std::string> &values);
// The click-to-chat address for a phone (digits only) and text; empty when the phone has no digit.
std::string chat_link(const std::string &base, const std::string &phone, const std::string &text);

// The store's invoice message for an order, and its due reminder for a customer.
std::string invoice_message(const nlohmann::json &store, const nlohmann::json &order);
std::string reminder_message(const nlohmann::json &store, const nlohmann::json &customer);

// upi://pay link, or empty without a payee address.
std::string upi_link(const std::string &upi_id, const std::string &upi_name,
                     const std::string &amount, const std::string &note);

} // namespace vesk::cloud::api::messages

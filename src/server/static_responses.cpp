/*
 * Builds a set of libmicrohttpd responses once in the constructor and hands out the same pointers
 * for each request until the destructor releases them. The bodies are not copied, so their bytes
 * must outlive the responses. for_route() turns a routing decision into a status and one of these
 * responses.
 */
#include "static_responses.h"

#include <string_view>

namespace vesk::server {
namespace {

MHD_Response *from_memory(std::string_view bytes) {
  // The bytes live for the whole process, so the library may send them without a copy.
  return MHD_create_response_from_buffer(bytes.size(), const_cast<char *>(bytes.data()),
                                         MHD_RESPMEM_PERSISTENT);
}

MHD_Response *with_body(std::string_view bytes, const char *content_type,
                        const char *cache_control) {
  MHD_Response *response = from_memory(bytes);
  MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, content_type);
  // Null means no Cache-Control header is added.
  if (cache_control)
    MHD_add_response_header(response, MHD_HTTP_HEADER_CACHE_CONTROL, cache_control);
  return response;
}

MHD_Response *closing_error(std::string_view text) {
  MHD_Response *response = with_body(text, "text/plain; charset=UTF-8", nullptr);
  // This header makes the library close the connection once the answer is sent.
  MHD_add_response_header(response, MHD_HTTP_HEADER_CONNECTION, "close");
  return response;
}

MHD_Response *preflight() {
  // The body is empty, matching the 204 that for_route() pairs with it.
  MHD_Response *response = from_memory({});
  MHD_add_response_header(response, "Access-Control-Allow-Origin", "*");
  MHD_add_response_header(response, "Access-Control-Allow-Methods",
                          "GET, POST, PUT, PATCH, DELETE, OPTIONS");
  MHD_add_response_header(response, "Access-Control-Allow-Headers",
                          "Content-Type, Authorization, Accept");
  return response;
}

} // namespace

StaticResponses::StaticResponses()
    : start_page_(with_body(start_page(), "text/html; charset=utf-8", "no-cache")),
      not_found_(with_body("Not Found", "text/plain; charset=UTF-8", nullptr)),
      preflight_(preflight()), request_timeout_(closing_error("Request Timeout")),
      payload_too_large_(closing_error("Payload Too Large")) {
  // for_route() indexes assets_ by table position, so this loop must add exactly one response per
  // entry, in table order.
  for (const EmbeddedAsset &asset : embedded_assets()) {
    // Table strings are literals from the generated source, hence NUL-terminated.
    assets_.push_back(
        with_body(asset.bytes, asset.content_type.data(), asset.cache_control.data()));
  }
}

StaticResponses::~StaticResponses() {
  // Drops this object's reference; the library counts references, so a response still being sent
  // stays alive until that ends.
  for (MHD_Response *response : assets_)
    MHD_destroy_response(response);
  for (MHD_Response *response :
       {start_page_, not_found_, preflight_, request_timeout_, payload_too_large_})
    MHD_destroy_response(response);
}

StaticResponses::Answer StaticResponses::for_route(const Route &route) const {
  switch (route.kind) {
  case RouteKind::preflight:
    return {MHD_HTTP_NO_CONTENT, preflight_};
  case RouteKind::asset:
    // The route's pointer must point into the embedded_assets() table: its distance from the start
    // is the index, so the third entry gives 2.
    return {MHD_HTTP_OK, assets_[route.asset - embedded_assets().data()]};
  case RouteKind::not_found:
    return {MHD_HTTP_NOT_FOUND, not_found_};
  // A relay route has no answer here; it would get the start page, so callers must handle it
  // beforehand.
  case RouteKind::relay:
  case RouteKind::start_page:
    break;
  }
  return {MHD_HTTP_OK, start_page_};
}

} // namespace vesk::server

#include "shell/asset_scheme.h"

#include <string>

#include "shell/caller_check.h"

namespace shell {
namespace {

void finish(WebKitURISchemeRequest* request, guint status, const char* reason, const char* mime, GBytes* body) {
  GInputStream* stream = g_memory_input_stream_new_from_bytes(body);
  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(body)));
  webkit_uri_scheme_response_set_status(response, status, reason);
  webkit_uri_scheme_response_set_content_type(response, mime);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
}

void serve(WebKitURISchemeRequest* request, gpointer data) {
  const auto* lookup = static_cast<const AssetLookup*>(data);
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  std::optional<url::Url> address = url::parse(uri ? uri : "");
  std::optional<Asset> asset;
  if (address && address->hostname() == kAssetHost && *lookup) {
    std::string path(address->pathname());
    if (path.empty() || path == "/") path = "/index.html";
    asset = (*lookup)(path);
  }
  if (!asset) {
    static constexpr char kNotFound[] = "not found";
    GBytes* body = g_bytes_new_static(kNotFound, sizeof kNotFound - 1);
    finish(request, 404, "Not Found", "text/plain", body);
    g_bytes_unref(body);
    return;
  }
  auto* owned = new std::vector<uint8_t>(std::move(asset->bytes));
  GBytes* body = g_bytes_new_with_free_func(owned->data(), owned->size(),
                                            [](gpointer p) { delete static_cast<std::vector<uint8_t>*>(p); }, owned);
  finish(request, 200, "OK", asset->mime_type.c_str(), body);
  g_bytes_unref(body);
}

}  // namespace

void register_asset_scheme(WebKitWebContext* context, const AssetLookup* lookup) {
  const std::string scheme(kAssetScheme);
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), serve, const_cast<AssetLookup*>(lookup), nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

}  // namespace shell

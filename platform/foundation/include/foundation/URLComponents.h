#pragma once

#include "foundation/URL.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace foundation {

// One name=value item of a URL query; an item written without "=" has no value.
struct URLQueryItem {
    std::string name;
    std::optional<std::string> value;

    bool operator==(const URLQueryItem&) const = default;
};

// A URL taken apart: scheme, host, path, query and fragment. The parts are kept
// percent-encoded; the plain setters encode what their part may not hold and the plain getters
// decode. This layer does not split an authority into user, password, host and port: the host
// is the whole authority.
class URLComponents {
public:
    URLComponents() = default;

    // The parts of a URL text; nothing when the text is not a URL (a malformed scheme, a
    // character that its part may not hold, a "%" without two hex digits).
    static std::optional<URLComponents> fromString(std::string_view text);

    const std::optional<std::string>& scheme() const { return scheme_; }
    void setScheme(std::optional<std::string> scheme) { scheme_ = std::move(scheme); }

    std::optional<std::string> host() const;
    void setHost(std::optional<std::string_view> host);

    std::string path() const;
    void setPath(std::string_view path);
    const std::string& percentEncodedPath() const { return path_; }

    // The query split at "&" into items, each split at its first "=", names and values decoded.
    // Nothing when there is no query.
    std::optional<std::vector<URLQueryItem>> queryItems() const;
    // Encodes every character that a query may not hold. "&", "=" and "+" may stand in a query,
    // so they stay as they are: a value holding them reads back as more or other items.
    void setQueryItems(std::optional<std::vector<URLQueryItem>> items);
    // Items whose names and values the caller has already encoded. Refused (false, nothing
    // changed) when one holds a character a query may not hold or a malformed escape.
    bool setPercentEncodedQueryItems(const std::vector<URLQueryItem>& items);
    const std::optional<std::string>& percentEncodedQuery() const { return query_; }

    std::optional<std::string> fragment() const;
    void setFragment(std::optional<std::string_view> fragment);

    // The URL of the parts; nothing when they do not form one: an invalid scheme, a path that
    // does not start with "/" after a host, a path starting with "//" without one, or a first
    // path segment holding ":" without a scheme.
    std::optional<URL> url() const;

    bool operator==(const URLComponents&) const = default;

private:
    std::optional<std::string> scheme_;
    std::optional<std::string> host_;
    std::string path_;
    std::optional<std::string> query_;
    std::optional<std::string> fragment_;
};

} // namespace foundation

/*
 * Splits URL text into percent-encoded parts and joins them back. fromString peels off the
 * fragment after the first "#", then the query after the first "?", then a scheme, then a "//"
 * authority, and leaves the path. It rejects the text when any part holds characters outside its
 * allowed set. The fields stay encoded: setters encode what they are given, getters decode, and
 * url() checks that the parts can be joined without changing their meaning before concatenating
 * them.
 */
#include "foundation/URLComponents.h"

#include "foundation/PercentEncoding.h"

namespace foundation {

namespace {

bool isAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// ALPHA *( ALPHA / DIGIT / "+" / "-" / "." )
bool isValidScheme(std::string_view scheme) {
    if (scheme.empty() || !isAlpha(scheme.front()))
        return false;
    for (const char c : scheme)
        if (!isAlpha(c) && !isDigit(c) && c != '+' && c != '-' && c != '.')
            return false;
    return true;
}

// An authority may also hold the user and port separators and an IP literal's brackets, which
// the host setter would encode.
bool isAuthorityText(std::string_view text) {
    static const auto allowed = URLCharacterSet::urlHostAllowed().adding(":@[]");
    return isPercentEncoded(text, allowed);
}

// A part read back: a malformed escape (which the setters never write) stays as it is.
std::string decoded(std::string_view encoded) {
    return removingPercentEncoding(encoded).value_or(std::string(encoded));
}

std::optional<std::string> decoded(const std::optional<std::string>& encoded) {
    if (!encoded)
        return std::nullopt;
    return decoded(std::string_view(*encoded));
}

} // namespace

std::optional<URLComponents> URLComponents::fromString(std::string_view text) {
    URLComponents components;
    std::string_view rest = text;

    if (const auto hash = rest.find('#'); hash != std::string_view::npos) {
        const auto fragment = rest.substr(hash + 1);
        if (!isPercentEncoded(fragment, URLCharacterSet::urlFragmentAllowed()))
            return std::nullopt;
        components.fragment_ = std::string(fragment);
        rest = rest.substr(0, hash);
    }
    if (const auto question = rest.find('?'); question != std::string_view::npos) {
        const auto query = rest.substr(question + 1);
        if (!isPercentEncoded(query, URLCharacterSet::urlQueryAllowed()))
            return std::nullopt;
        components.query_ = std::string(query);
        rest = rest.substr(0, question);
    }
    // A scheme ends at the first ":" that comes before any "/".
    if (const auto colon = rest.find(':'); colon != std::string_view::npos && colon < rest.find('/')) {
        const auto scheme = rest.substr(0, colon);
        if (!isValidScheme(scheme))
            return std::nullopt;
        components.scheme_ = std::string(scheme);
        rest = rest.substr(colon + 1);
    }
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        const auto slash = rest.find('/');
        // The authority runs to the next "/" or the end and is stored whole in host_, user and
        // port included; with no slash the path is left empty.
        const auto authority = rest.substr(0, slash);
        if (!isAuthorityText(authority))
            return std::nullopt;
        components.host_ = std::string(authority);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
    }
    if (!isPercentEncoded(rest, URLCharacterSet::urlPathAllowed()))
        return std::nullopt;
    components.path_ = std::string(rest);
    return components;
}

std::optional<std::string> URLComponents::host() const {
    return decoded(host_);
}

void URLComponents::setHost(std::optional<std::string_view> host) {
    if (host)
        host_ = addingPercentEncoding(*host, URLCharacterSet::urlHostAllowed());
    else
        host_.reset();
}

std::string URLComponents::path() const {
    return decoded(std::string_view(path_));
}

void URLComponents::setPath(std::string_view path) {
    path_ = addingPercentEncoding(path, URLCharacterSet::urlPathAllowed());
}

// Splits on "&" and then on each item's first "="; an item without "=" has no value. "a=1&b" gives
// a with "1" and b with none. An empty query gives an empty list, while a missing one gives
// nothing.
std::optional<std::vector<URLQueryItem>> URLComponents::queryItems() const {
    if (!query_)
        return std::nullopt;
    std::vector<URLQueryItem> items;
    if (query_->empty())
        return items;
    std::string_view rest = *query_;
    while (true) {
        const auto ampersand = rest.find('&');
        const auto item = rest.substr(0, ampersand);
        const auto equals = item.find('=');
        URLQueryItem decodedItem;
        decodedItem.name = decoded(item.substr(0, equals));
        if (equals != std::string_view::npos)
            decodedItem.value = decoded(item.substr(equals + 1));
        items.push_back(std::move(decodedItem));
        if (ampersand == std::string_view::npos)
            break;
        rest.remove_prefix(ampersand + 1);
    }
    return items;
}

void URLComponents::setQueryItems(std::optional<std::vector<URLQueryItem>> items) {
    if (!items) {
        query_.reset();
        return;
    }
    const auto allowed = URLCharacterSet::urlQueryAllowed();
    std::vector<URLQueryItem> encoded;
    for (const auto& item : *items)
        encoded.push_back(
            {addingPercentEncoding(item.name, allowed),
             item.value ? std::optional(addingPercentEncoding(*item.value, allowed)) : std::nullopt});
    setPercentEncodedQueryItems(encoded);
}

// If any name or value holds a character outside the query set, the whole list is refused and
// query_ stays as it was. An empty list sets an empty query, which differs from no query.
bool URLComponents::setPercentEncodedQueryItems(const std::vector<URLQueryItem>& items) {
    const auto allowed = URLCharacterSet::urlQueryAllowed();
    std::string query;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto& item = items[i];
        if (!isPercentEncoded(item.name, allowed) || (item.value && !isPercentEncoded(*item.value, allowed)))
            return false;
        if (i > 0)
            query += '&';
        query += item.name;
        if (item.value)
            query += '=' + *item.value;
    }
    query_ = std::move(query);
    return true;
}

std::optional<std::string> URLComponents::fragment() const {
    return decoded(fragment_);
}

void URLComponents::setFragment(std::optional<std::string_view> fragment) {
    if (fragment)
        fragment_ = addingPercentEncoding(*fragment, URLCharacterSet::urlFragmentAllowed());
    else
        fragment_.reset();
}

// Refuses parts that would read back differently: with a host, a path must be empty or start with
// "/". Without a host, a path starting with "//" would read as an authority. With neither scheme
// nor host, a ":" in the first segment, as in "a:b", would read as a scheme.
std::optional<URL> URLComponents::url() const {
    if (scheme_ && !isValidScheme(*scheme_))
        return std::nullopt;
    if (host_ && !path_.empty() && !path_.starts_with('/'))
        return std::nullopt;
    if (!host_ && path_.starts_with("//"))
        return std::nullopt;
    if (!scheme_ && !host_ && path_.substr(0, path_.find('/')).find(':') != std::string::npos)
        return std::nullopt;
    std::string text;
    if (scheme_)
        text += *scheme_ + ':';
    if (host_)
        text += "//" + *host_;
    text += path_;
    if (query_)
        text += '?' + *query_;
    if (fragment_)
        text += '#' + *fragment_;
    return URL(std::move(text));
}

} // namespace foundation

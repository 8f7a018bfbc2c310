#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// What the web view shows of a page: its title and its links.
struct WebPage {
    struct Link {
        std::string url; // absolute
        std::string text;
    };
    std::string title;
    std::vector<Link> links;

    /// Parses HTML (a standards-following parser: any input gives a page).
    /// Link targets are resolved against `baseUrl`.
    static WebPage parse(std::string_view html, const std::string& baseUrl);
};

/// `reference` resolved against the absolute http(s) URL `base`; empty when
/// it cannot be.
std::string resolveUrl(const std::string& base, std::string_view reference);

/// True for http:// and https:// URLs, the only ones the web view fetches.
bool isWebUrl(std::string_view url);

} // namespace engine

#pragma once

#include <string>
#include <string_view>

/// Where the title banner and the app list find their pages: one base URL,
/// a setting (the programs' --web-base), and a fixed path below it for each
/// page. Without a setting the base is the folder of pages shipped in the
/// resource tree ("web" under the resource root), as a file: URL, so both
/// pages work offline.
class WebPages {
public:
    static constexpr const char* kAppListPath = "/applist/android.html";
    static constexpr const char* kBannerPath = "/applist/hazelpick_android.html";
    /// The folder of the shipped pages, relative to the resource root.
    static constexpr const char* kShippedFolder = "web";

    /// Uses `base` from now on (a trailing slash is dropped); empty goes
    /// back to the shipped pages. The programs check it first with
    /// engine::isUsableBaseUrl.
    static void setBase(std::string_view base);
    /// The base in use: the one set, else shippedBase().
    static std::string base();
    /// The file: URL of the shipped pages' folder under the current
    /// resource root (made absolute).
    static std::string shippedBase();

    /// The app-list page: base + "/applist/android.html".
    static std::string appListUrl() { return join(base(), kAppListPath); }
    /// The title banner page: base + "/applist/hazelpick_android.html".
    static std::string bannerUrl() { return join(base(), kBannerPath); }

    /// `base` and `path` with exactly one slash between them.
    static std::string join(std::string_view base, std::string_view path);
    /// The file: URL of an absolute path ("file:///a/b"), with the bytes a
    /// URL path cannot hold percent-encoded.
    static std::string fileUrl(std::string_view absolutePath);
};

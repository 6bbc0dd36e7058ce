#pragma once
// Placeholder; replaced by the platform services file.
#include <functional>
#include <string>
namespace qt {
void OpenUrl(const std::string& url);
namespace Platform {
void SetOpenUrlHandler(std::function<void(const std::string&)> handler);
}
}  // namespace qt

/*
 * Reads config.xml with Markup by moving forward only: it finds config and enters it, then looks
 * for language.info and then software.
 */
#include "app/app_config.h"

#include "tool/markup.h"
#include "tool/numbers.h"

namespace vantrel {

namespace {

void ReadLanguages(Markup& xml, AppConfig& config) {
    // Read before entering the element, so even a language.info with no children sets the default.
    config.default_language = ParseDecimal(xml.GetAttribute("default_lan"));
    if (!xml.EnterElement()) return;
    while (xml.FindNext("lan")) config.languages.insert(ParseDecimal(xml.GetAttribute("value")));
    xml.LeaveElement();
}

}  // namespace

AppConfig ReadAppConfig(const std::filesystem::path& config_file) {
    AppConfig config;
    Markup xml;
    if (!xml.LoadFile(config_file) || !xml.FindNext("config") || !xml.EnterElement()) return config;
    config.loaded = true;
    if (xml.FindNext("language.info")) ReadLanguages(xml, config);
    if (xml.FindNext("software")) config.instance_name = xml.GetAttribute("caption");
    return config;
}

}  // namespace vantrel

/*
 * Both directions go through JsonRecord, driven by the Fields templates of BundleManifest and
 * BundleItem, so they share one layout.
 */
#include "flow/BundleManifest.h"

#include "shell/orvane/JsonRecord.h"

std::string BundleManifest::ToJson() const { return Orvane::JsonRecord::ToText(*this); }

std::optional<BundleManifest> BundleManifest::FromJson(std::string_view text, std::string* error) {
    return Orvane::JsonRecord::FromText<BundleManifest>(text, error);
}

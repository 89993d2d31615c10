#include "host/gml_proj.h"

#include <proj.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "geodata/gml_crs.h"

namespace Kel::Host {

namespace {

// One PROJ context and the transforms made in it, one per source code (a
// null one for a code PROJ does not know).
class TProjTransforms {
public:
    TProjTransforms() : fContext(proj_context_create()) { proj_log_level(fContext, PJ_LOG_NONE); }
    ~TProjTransforms() {
        for (auto& [code, transform] : fTransforms)
            if (transform) proj_destroy(transform);
        proj_context_destroy(fContext);
    }
    TProjTransforms(const TProjTransforms&) = delete;
    TProjTransforms& operator=(const TProjTransforms&) = delete;

    bool ToLatLon(std::int32_t epsg, double x, double y, double& latitude, double& longitude) {
        if (Gml::HasBuiltInConversion(epsg) || epsg <= 0) return false;
        PJ* transform = For(epsg);
        if (!transform) return false;
        // Both systems in their authority's axis order: the source's as GML
        // writes it, EPSG:4326 as latitude, longitude.
        const PJ_COORD out = proj_trans(transform, PJ_FWD, proj_coord(x, y, 0, 0));
        latitude = out.v[0];
        longitude = out.v[1];
        return std::isfinite(latitude) && std::isfinite(longitude);
    }

private:
    PJ* For(std::int32_t epsg) {
        if (const auto it = fTransforms.find(epsg); it != fTransforms.end()) return it->second;
        const std::string source = "EPSG:" + std::to_string(epsg);
        PJ* transform = proj_create_crs_to_crs(fContext, source.c_str(), "EPSG:4326", nullptr);
        fTransforms[epsg] = transform;
        return transform;
    }

    PJ_CONTEXT* fContext;
    std::map<std::int32_t, PJ*> fTransforms;
};

}  // namespace

void InstallProjTransform(Base::TLVXBaseLabel& document) {
    auto transforms = std::make_shared<TProjTransforms>();
    document.fOnGMLCoordinateTransform = [transforms](std::int32_t epsg, double x, double y, double& latitude,
                                                      double& longitude) {
        return transforms->ToLatLon(epsg, x, y, latitude, longitude);
    };
}

}  // namespace Kel::Host

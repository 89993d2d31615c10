<?xml version="1.0" encoding="UTF-8"?>
<!-- Two neighbouring parcels, the second with a courtyard, in ETRS89 / UTM zone 30N. -->
<gml:FeatureCollection xmlns:gml="http://www.opengis.net/gml/3.2" xmlns:cp="http://inspire.ec.europa.eu/schemas/cp/4.0">
  <gml:featureMember>
    <cp:CadastralParcel gml:id="parcel.1">
      <cp:geometry>
        <gml:MultiSurface gml:id="ms.1" srsName="http://www.opengis.net/def/crs/EPSG/0/25830">
          <gml:surfaceMember>
            <gml:Surface gml:id="s.1" srsName="http://www.opengis.net/def/crs/EPSG/0/25830">
              <gml:patches><gml:PolygonPatch><gml:exterior><gml:LinearRing>
                <gml:posList srsDimension="2">441520.10 4473410.25 441562.40 4473412.80 441560.95 4473451.10 441518.30 4473448.65 441520.10 4473410.25</gml:posList>
              </gml:LinearRing></gml:exterior></gml:PolygonPatch></gml:patches>
            </gml:Surface>
          </gml:surfaceMember>
        </gml:MultiSurface>
      </cp:geometry>
    </cp:CadastralParcel>
  </gml:featureMember>
  <gml:featureMember>
    <cp:CadastralParcel gml:id="parcel.2">
      <cp:geometry>
        <gml:MultiSurface gml:id="ms.2" srsName="http://www.opengis.net/def/crs/EPSG/0/25830">
          <gml:surfaceMember>
            <gml:Surface gml:id="s.2">
              <gml:patches><gml:PolygonPatch>
                <gml:exterior><gml:LinearRing>
                  <gml:posList srsDimension="2">441562.40 4473412.80 441610.75 4473416.05 441608.20 4473455.40 441560.95 4473451.10 441562.40 4473412.80</gml:posList>
                </gml:LinearRing></gml:exterior>
                <gml:interior><gml:LinearRing>
                  <gml:posList srsDimension="2">441578.00 4473425.00 441594.00 4473426.00 441593.00 4473440.00 441577.00 4473439.00 441578.00 4473425.00</gml:posList>
                </gml:LinearRing></gml:interior>
              </gml:PolygonPatch></gml:patches>
            </gml:Surface>
          </gml:surfaceMember>
        </gml:MultiSurface>
      </cp:geometry>
    </cp:CadastralParcel>
  </gml:featureMember>
</gml:FeatureCollection>

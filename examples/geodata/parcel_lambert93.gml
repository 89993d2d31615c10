<?xml version="1.0" encoding="UTF-8"?>
<!-- A parcel in RGF93 / Lambert-93 (EPSG:2154): no built-in conversion, so the reader needs the host's PROJ transform. -->
<gml:Polygon xmlns:gml="http://www.opengis.net/gml/3.2" srsName="urn:ogc:def:crs:EPSG::2154">
  <gml:exterior><gml:LinearRing>
    <gml:posList>652100 6862300 652180 6862300 652180 6862360 652100 6862360 652100 6862300</gml:posList>
  </gml:LinearRing></gml:exterior>
</gml:Polygon>

target_sources(kslmqworkmanager PRIVATE
  svg/SVGElement.cpp svg/SVGContainerElement.cpp svg/SVGGraphicsElement.cpp svg/SVGShapesElement.cpp
  svg/SVGElementParser.cpp svg/SVGSVGElement.cpp svg/SVGGElement.cpp svg/SVGUseElement.cpp
  svg/SVGForeignObjectElement.cpp svg/SVGRectElement.cpp svg/SVGCircleElement.cpp svg/SVGEllipseElement.cpp
  svg/SVGLineElement.cpp svg/SVGPolylineElement.cpp svg/SVGPathSeg.cpp svg/SVGPathElement.cpp
  svg/SVGImageElement.cpp svg/SVGTextElement.cpp svg/SVGClipPathElement.cpp svg/SVGColor.cpp svg/SVGPaint.cpp
  svg/SVGStopElement.cpp svg/SVGGradientElement.cpp svg/SVGLinearGradientElement.cpp
  svg/SVGRadialGradientElement.cpp svg/SVGPatternElement.cpp)

# Sources of the detail viewer's movie part.
target_sources(kslmqdetailviewcontrol_objects PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DetailViewAVPlayerView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DetailViewAVPlayerView.h
  ${CMAKE_CURRENT_LIST_DIR}/DetailViewMovie.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DetailViewMovie.h
  ${CMAKE_CURRENT_LIST_DIR}/DetailViewMovieController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DetailViewMovieController.h
  ${CMAKE_CURRENT_LIST_DIR}/DetailViewMovieRemoconWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DetailViewMovieRemoconWindow.h
  ${CMAKE_CURRENT_LIST_DIR}/DetailViewMovieSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DetailViewMovieSettings.h
  ${CMAKE_CURRENT_LIST_DIR}/DetailViewMovieSlider.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DetailViewMovieSlider.h
  ${CMAKE_CURRENT_LIST_DIR}/DetailViewMovieSliderCell.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DetailViewMovieSliderCell.h
  ${CMAKE_CURRENT_LIST_DIR}/DetailViewMovieTargetView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DetailViewMovieTargetView.h
  ${CMAKE_CURRENT_LIST_DIR}/DetailViewMovieUtility.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DetailViewMovieUtility.h
  ${CMAKE_CURRENT_LIST_DIR}/DetailViewMovieView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DetailViewMovieView.h
  ${CMAKE_CURRENT_LIST_DIR}/IDetailViewMovieSliderCellDelegate.h)

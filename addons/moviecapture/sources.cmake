# Sources of the movie capture add-on's main bundle.
set(moviecapture_sources)
foreach(name DQZManager MergeFrameMessageWindowController MovieCaptureMessageWindowController MovieCaptureScreenThumbnails MovieCaptureCompareView MovieCaptureCorrectViewController
             MovieCaptureDetailViewController MovieCaptureImageViewController MovieCaptureMixViewController MovieCaptureArtwork MovieCaptureClearMessageWindowController MovieCaptureLiaisonExec MovieCaptureRestoreView
             MovieCaptureWorkingInfo MovieCaptureFrameCapture MovieCaptureFrameDrag MovieCaptureFrameExport
             MovieCaptureSaveWindowController MovieCaptureThumbnailViewController MovieCaptureThumbnailViewItem MovieCaptureAsset MovieCaptureAVPlayerView MovieCaptureControlViewController
             MovieCaptureMain MovieCapturePlayerView MovieCapturePlayerViewController MovieCaptureRemoconWindow
             MovieCaptureSeesawSwitch MovieCaptureSeesawSwitchCell MovieCaptureSettings MovieCaptureSlider
             MovieCaptureSliderCell MovieCaptureThumbnail MovieCaptureUtility MovieCaptureView
             MovieCaptureViewController)
  list(APPEND moviecapture_sources ${CMAKE_CURRENT_LIST_DIR}/${name}.cpp ${CMAKE_CURRENT_LIST_DIR}/${name}.h)
endforeach()
list(APPEND moviecapture_sources
  ${CMAKE_CURRENT_LIST_DIR}/DQZContextHolder.h
  ${CMAKE_CURRENT_LIST_DIR}/IMovieCaptureSliderCellDelegate.h
  ${CMAKE_CURRENT_LIST_DIR}/MovieCaptureRegistrationPause.h
  ${CMAKE_CURRENT_LIST_DIR}/MovieCaptureSaveParameter.h
  ${CMAKE_CURRENT_LIST_DIR}/MovieCaptureRemoConSliderCell.h)

# The generated sample media (scripts/make-sample-media.sh), cached in the build tree and made
# again only when the script changes. Tests, benchmarks and the demo depend on the target
# ZuvoSampleMedia and find the folder in ZUVO_SAMPLE_MEDIA_DIR.
find_program(ZUVO_FFMPEG ffmpeg REQUIRED)
set(ZUVO_SAMPLE_MEDIA_DIR ${CMAKE_BINARY_DIR}/SampleMedia CACHE INTERNAL "Generated sample media")
set(_zuvo_sample_script ${PROJECT_SOURCE_DIR}/scripts/make-sample-media.sh)
set(_zuvo_sample_stamp ${CMAKE_BINARY_DIR}/SampleMedia.stamp)
add_custom_command(
  OUTPUT ${_zuvo_sample_stamp}
  COMMAND ${CMAKE_COMMAND} -E env FFMPEG=${ZUVO_FFMPEG}
          bash ${_zuvo_sample_script} ${ZUVO_SAMPLE_MEDIA_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${_zuvo_sample_stamp}
  DEPENDS ${_zuvo_sample_script} ${PROJECT_SOURCE_DIR}/scripts/make-hls-renditions-media.sh
  COMMENT "Generating sample media"
  VERBATIM)
add_custom_target(ZuvoSampleMedia ALL DEPENDS ${_zuvo_sample_stamp})

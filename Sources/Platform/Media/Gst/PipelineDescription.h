#pragma once

#include "Platform/Media/AssetDescription.h"

typedef struct _GstElement GstElement;
typedef struct _GstTagList GstTagList;

namespace zuvo::media::gst {

/// What a prerolled pipeline shows of its media, as an asset's answer: playable, `duration`
/// (indefinite when the pipeline knows no end), one track per decoder (video first) with the
/// codec of its input and, for video, the decoded picture size, and the common metadata found
/// in `tags` (null: none). Any thread.
AssetDescription describePrerolledPipeline(GstElement* pipeline, const GstTagList* tags, Time duration);

}  // namespace zuvo::media::gst

#pragma once

namespace zuvo::media::gst::soup {

/// Counts the body bytes of every libsoup 2.4 answer as its reader takes them (souphttpsrc
/// reads blocking, hlsdemux2's downloader without blocking; both through libsoup's client
/// stream), and hands them to the `HttpActivity` of the watched request, which judges them:
///
/// - a body past the activity's limit fails its read ("message too large");
/// - a body that ends before the length its headers announced fails its read as a body cut
///   short, which is what libsoup itself does on a kept-alive connection but not on one the
///   server closes (it takes the close for the end), so both take the reader's retry path.
///
/// There is no signal for the body read through a stream: libsoup's client stream class is
/// private, so its reads are wrapped in the parent class (whose reads it calls) once the class
/// exists, found through GLib's interface check. Installed once, before any request.
bool installBodyWatch();

}  // namespace zuvo::media::gst::soup

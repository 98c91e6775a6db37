#pragma once

#include <QByteArray>

class QObject;

namespace tomelet {

// 16-bit mono samples of a sine tone at `frequency` hertz (silence for 0), faded in and out
// over a few milliseconds so that it starts and ends without a click.
QByteArray toneSamples(int frequency, int milliseconds, int sampleRate);

// Sounds the tone on the default audio output and returns at once; the sink goes with
// `owner` or when the tone has played.
void playTone(int frequency, int milliseconds, double volume, QObject* owner);

} // namespace tomelet

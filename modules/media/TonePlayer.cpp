/*
 * Makes short sine tones and plays them. `toneSamples` builds 16-bit mono samples with faded ends,
 * and `playTone` feeds them through a `QBuffer` to a `QAudioSink` at 44100 Hz that deletes itself
 * once the buffer has played out.
 */
#include "TonePlayer.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace tomelet {
namespace {

constexpr int ToneSampleRate = 44100;
constexpr int FadeMilliseconds = 5;

} // namespace

// For example, 440 Hz for 100 ms gives 4410 samples and a 220-sample fade. The envelope rises from
// 0 to 1 over the first 220 samples and falls over the last 220. Peaks are half of full scale,
// about ±16383. A frequency of 0 keeps `sin` at 0, which is silence.
QByteArray toneSamples(int frequency, int milliseconds, int sampleRate) {
    const int count = sampleRate * milliseconds / 1000;
    const int fade = std::max(1, sampleRate * FadeMilliseconds / 1000);
    QByteArray samples(qsizetype(count) * 2, '\0');
    auto* values = reinterpret_cast<std::int16_t*>(samples.data());
    for (int i = 0; i < count; ++i) {
        const double envelope = std::min({1.0, double(i) / fade, double(count - 1 - i) / fade});
        const double phase = 2 * std::numbers::pi * frequency * i / sampleRate;
        values[i] = std::int16_t(std::lround(std::sin(phase) * envelope * 0.5 * 32767));
    }
    return samples;
}

void playTone(int frequency, int milliseconds, double volume, QObject* owner) {
    QAudioFormat format;
    format.setSampleRate(ToneSampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    auto* sink = new QAudioSink(QMediaDevices::defaultAudioOutput(), format, owner);
    auto* buffer = new QBuffer(sink);
    buffer->setData(toneSamples(frequency, milliseconds, ToneSampleRate));
    buffer->open(QIODevice::ReadOnly);
    sink->setVolume(volume);
    // The sink goes Idle once the buffer is exhausted and then deletes itself, taking its child
    // buffer with it.
    QObject::connect(sink, &QAudioSink::stateChanged, sink, [sink](QAudio::State state) {
        if (state == QAudio::IdleState || state == QAudio::StoppedState) sink->deleteLater();
    });
    sink->start(buffer);
}

} // namespace tomelet

// Writes the end-of-batch sound: a short music-box chime (a rising arpeggio that rings out),
// synthesised here so the project ships no recorded audio. Usage: makechime <output.wav>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int SampleRate = 44100;
constexpr double Pi = 3.14159265358979323846;

// One plucked music-box tine: a bright attack that fades fast and a fundamental that rings
// on. The partials sit where a clamped steel tine puts them, not on whole multiples.
void addTine(std::vector<double>& out, double start, double frequency, double loudness)
{
    struct Partial { double ratio, level, decay; };
    const Partial partials[] = {
        {1.0, 1.0, 2.2}, {2.0, 0.22, 4.5}, {5.4, 0.16, 9.0}, {8.9, 0.06, 16.0},
    };
    const int first = static_cast<int>(start * SampleRate);
    const int length = static_cast<int>(out.size()) - first;
    for (int i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        const double attack = std::min(1.0, t / 0.002);
        double sample = 0;
        for (const Partial& p : partials) {
            const double f = frequency * p.ratio;
            if (f > SampleRate / 2.2)
                continue;
            sample += p.level * std::exp(-p.decay * t) * std::sin(2 * Pi * f * t);
        }
        out[first + i] += loudness * attack * sample;
    }
}

void writeLittleEndian(std::FILE* file, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        std::fputc(static_cast<int>((value >> (8 * i)) & 0xFF), file);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output.wav>\n", argv[0]);
        return 2;
    }

    const double seconds = 2.4;
    std::vector<double> mix(static_cast<std::size_t>(seconds * SampleRate), 0.0);

    // E major arpeggio up to the octave, then a high E with its fifth to close.
    struct Note { double at, frequency, loudness; };
    const Note notes[] = {
        {0.00, 659.26, 0.55},  {0.16, 830.61, 0.50},  {0.32, 987.77, 0.50},
        {0.48, 1318.51, 0.55}, {0.72, 1244.51, 0.35}, {0.88, 1318.51, 0.60},
        {0.88, 1975.53, 0.25},
    };
    for (const Note& n : notes)
        addTine(mix, n.at, n.frequency, n.loudness);

    // Fade the last 0.3 s so the file ends in silence, then normalise to -3 dBFS.
    const std::size_t fade = static_cast<std::size_t>(0.3 * SampleRate);
    for (std::size_t i = 0; i < fade; ++i)
        mix[mix.size() - fade + i] *= 1.0 - static_cast<double>(i) / fade;
    double peak = 0;
    for (double s : mix)
        peak = std::max(peak, std::fabs(s));
    const double gain = peak > 0 ? 0.708 / peak : 0;

    std::FILE* file = std::fopen(argv[1], "wb");
    if (!file) {
        std::perror(argv[1]);
        return 1;
    }
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(mix.size() * 2);
    std::fputs("RIFF", file);
    writeLittleEndian(file, 36 + dataBytes, 4);
    std::fputs("WAVEfmt ", file);
    writeLittleEndian(file, 16, 4);              // format chunk size
    writeLittleEndian(file, 1, 2);               // PCM
    writeLittleEndian(file, 1, 2);               // mono
    writeLittleEndian(file, SampleRate, 4);
    writeLittleEndian(file, SampleRate * 2, 4);  // bytes per second
    writeLittleEndian(file, 2, 2);               // bytes per frame
    writeLittleEndian(file, 16, 2);              // bits per sample
    std::fputs("data", file);
    writeLittleEndian(file, dataBytes, 4);
    for (double s : mix) {
        const long v = std::lround(s * gain * 32767.0);
        writeLittleEndian(file, static_cast<std::uint32_t>(static_cast<std::int16_t>(v)), 2);
    }
    const bool ok = std::fflush(file) == 0 && !std::ferror(file);
    if (std::fclose(file) != 0 || !ok) {
        std::perror(argv[1]);
        std::remove(argv[1]);
        return 1;
    }
    return 0;
}

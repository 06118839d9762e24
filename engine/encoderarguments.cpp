// The encoder's arguments: from the structure to a list or a line of text.
#include "encoderarguments.h"

namespace {

// Each option's name goes in, then its value only when it has one, so a flag such as "-y" stays
// one element; values go in whole and unquoted, since the list is handed straight to the process.
void append(QStringList& list, const QList<EncoderOption>& options)
{
    for (const EncoderOption& option : options) {
        list.append(option.name);
        if (option.hasValue)
            list.append(option.value);
    }
}

// Quotes are added only for the shown text: an empty value becomes "" so it still reads as a word,
// and "scale=1280:720" stays as it is.
QString quotedIfNeeded(const QString& value)
{
    if (value.isEmpty() || value.contains(QLatin1Char(' ')) || value.contains(QLatin1Char('"')))
        return QLatin1Char('"') + value + QLatin1Char('"');
    return value;
}

void appendText(QStringList& words, const QList<EncoderOption>& options)
{
    for (const EncoderOption& option : options) {
        words.append(option.name);
        if (option.hasValue)
            words.append(quotedIfNeeded(option.value));
    }
}

}  // namespace

// The order matters to the encoder: global options, then for each input its own options followed
// by "-i" and its path, then the output's options, and the output path last.
QStringList EncoderArguments::list() const
{
    QStringList arguments;
    append(arguments, global);
    for (const EncoderInput& input : inputs) {
        append(arguments, input.options);
        arguments << QStringLiteral("-i") << input.path;
    }
    append(arguments, output);
    arguments.append(outputPath);
    return arguments;
}

// Same order as list(), but input and output paths are always quoted, whatever they hold.
QString EncoderArguments::text() const
{
    QStringList words;
    appendText(words, global);
    for (const EncoderInput& input : inputs) {
        appendText(words, input.options);
        words << QStringLiteral("-i") << QLatin1Char('"') + input.path + QLatin1Char('"');
    }
    appendText(words, output);
    return words.join(QLatin1Char(' '))
           + (twoBlanksBeforeOutput ? QStringLiteral("  ") : QStringLiteral(" ")) + QLatin1Char('"')
           + outputPath + QLatin1Char('"');
}

// The first option with that name wins when it is given more than once; a flag gives its empty
// value.
QString EncoderArguments::outputValue(const QString& name) const
{
    for (const EncoderOption& option : output) {
        if (option.name == name)
            return option.value;
    }
    return QString();
}

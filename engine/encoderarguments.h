// The encoder's arguments as a structure: options with their values, the inputs each with the
// options that belong before it, the output's options and its path. The plan of a file builds
// it; the argument list the encoder is started with, and the text shown to people, are made
// from it only at the end.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct EncoderOption {
    QString name;  // with its dash: "-c:v", "-y"
    QString value;
    bool hasValue = true;

    static EncoderOption flag(const QString& name) { return {name, QString(), false}; }
};

struct EncoderInput {
    QList<EncoderOption> options;  // what applies to this input, written before its "-i"
    QString path;
};

struct EncoderArguments {
    QList<EncoderOption> global;  // before the inputs
    QList<EncoderInput> inputs;
    QList<EncoderOption> output;  // the output file's options, in order
    QString outputPath;
    // The first preset's text has always carried two blanks before the output path; the
    // text form keeps them so it stays as users and support have seen it.
    bool twoBlanksBeforeOutput = false;

    void add(const QString& name, const QString& value) { output.append({name, value, true}); }

    // One element per argument, paths whole: what the encoder is started with.
    QStringList list() const;
    // The same as one line of text, for showing and comparing: paths in double quotes, other
    // values quoted when they hold a blank or a quote or are empty.
    QString text() const;
    // The value of the output option `name`; empty when it is not given.
    QString outputValue(const QString& name) const;
};

// Everything a view prints to a C stream, captured in memory, for the tests of the command
// line's output.
#pragma once

#include <cstdio>
#include <cstdlib>

#include <QByteArray>

class Captured {
public:
    Captured() : m_file(open_memstream(&m_buffer, &m_size)) { }
    ~Captured()
    {
        std::fclose(m_file);
        std::free(m_buffer);
    }
    Captured(const Captured&) = delete;
    Captured& operator=(const Captured&) = delete;

    std::FILE* file() { return m_file; }
    QByteArray text()
    {
        std::fflush(m_file);
        return QByteArray(m_buffer, qsizetype(m_size));
    }

private:
    char* m_buffer = nullptr;
    size_t m_size = 0;
    std::FILE* m_file;
};

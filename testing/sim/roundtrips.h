#pragma once

#include <QByteArray>
#include <QVector>

// Figures the transmitter benchmarks print, and the bare pseudo-terminal
// round trip they compare a link against.
namespace corvalde::sim {

struct RoundTripFigures
{
    double perSecond = 0;
    double medianMs = 0;
    double p99Ms = 0;
};

// Rate, median and 99th percentile of one run's exchange times.
RoundTripFigures roundTripFigures(QVector<qint64> nanos, qint64 totalNs);

// Same frames on a pty with no link code: one thread writes the request and
// waits for the whole answer, another answers each request with the fixed frame.
RoundTripFigures bareRoundTrips(const QByteArray &request, const QByteArray &answer, int count);

} // namespace corvalde::sim

// Rx ICI calibration: the signal-processing routines on small cases, the
// whole algorithm on a synthetic capture (known lag, frequency offset and
// 3-tap channel, with noise) through the entry point on an emulator-connected
// handle, cross-checked against an independent numpy computation, and the
// NV forms of the packed filter.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "../diag/FamilyFixture.h"
#include "phonelib/caldata/CalDataManagerResource.h"
#include "phonelib/caldata/CalNvItemRecord.h"
#include "phonelib/caldata/DlixRxIciApi.h"
#include "phonelib/caldata/IciTables.h"
#include "phonelib/caldata/RxIciRecord.h"
#include "phonelib/caldata/RxIciSignal.h"
#include "phonelib/caldata/TRUX_CalDataManager.h"
#include "phonelib/caldata/TxLinRecords.h"
#include "phonelib/ftm/TRUX_CalDataManager_Exception.h"
#include "CalExceptionCapture.h"

namespace {

using Bytes = std::vector<uint8_t>;
using C = IciComplex;
using txlin_record::Get;
using txlin_record::Put;

std::vector<C> Reference()
{
    std::vector<C> r(kIciReferenceLength);
    IciReferenceFrame(r.data());
    return r;
}

TEST(RxIciSignal, ConvolutionCases)
{
    struct Case {
        std::vector<C> a, b, out;
    };
    const Case cases[] = {
        {{{1, 0}}, {{2, 3}}, {{2, 3}}},
        {{{1, 0}, {1, 0}}, {{1, 0}, {-1, 0}}, {{1, 0}, {0, 0}, {-1, 0}}},
        {{{0, 1}}, {{0, 1}}, {{-1, 0}}},
        {{{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 1}}, {{1, 0}, {0, 0}, {0, 2}},
         {{1, 0}, {2, 0}, {3, 2}, {4, 4}, {5, 7}, {0, 8}, {-2, 10}}},
    };
    for (const Case& c : cases) {
        std::vector<C> out(c.a.size() + c.b.size() - 1, C(9, 9));
        IciConvolve(c.a.data(), c.b.data(), c.a.size(), c.b.size(), out.data());
        EXPECT_EQ(out, c.out);
    }
}

TEST(RxIciSignal, TablesAndSmallRoutines)
{
    EXPECT_EQ(kIciPulseTaps[256], 1.0);
    EXPECT_EQ(kIciPulseTaps[255], 0.629449);
    EXPECT_EQ(kIciPulseTaps[259], -0.191393);
    EXPECT_EQ(kIciPulseTaps[0], 1.07728e-20);
    const std::vector<C> r = Reference();
    EXPECT_EQ(r[1], C(0, 0));
    EXPECT_EQ(std::abs(r[2].real()), 1.0);
    EXPECT_EQ(std::abs(r[76798].imag()), 1.0);

    // Equal peaks: the first wins.
    const std::vector<C> y = {{0, 0}, {3, 4}, {0, 5}, {1, 1}};
    EXPECT_EQ(IciFindCorrelationPeak(y.data(), 2, 3), 1 - 3 + 1);

    const double in[] = {3.0, -3.0, 0.5, 6.0};
    double out[4];
    IciUnwrapPhase(in, out, 4);
    const double pi = std::acos(-1.0);
    EXPECT_DOUBLE_EQ(out[1], -3.0 + 2 * pi);
    EXPECT_DOUBLE_EQ(out[2], 0.5);
    EXPECT_DOUBLE_EQ(out[3], 6.0 - 2 * pi);

    // Out-of-range components pack as 0, negatives in 10-bit two's complement.
    const int32_t taps[] = {600, -1, 5, 511, -512, 7};
    int32_t words[17];
    IciPackRegisters(taps, words, 9, 3);
    EXPECT_EQ(words[0], 0 + 5 * 65536);
    EXPECT_EQ(words[1], 512);
    EXPECT_EQ(words[8], 1023 + 511 * 65536);
    EXPECT_EQ(words[9], 7);
    EXPECT_EQ(words[2], 0);
    EXPECT_EQ(words[16], 21);
}

TEST(RxIciSignal, SliceOfTheReferenceAlignsWithoutOffset)
{
    const std::vector<C> r = Reference();
    std::vector<C> capture(r.begin() + 1000, r.begin() + 13800);
    std::vector<C> matched(kIciReferenceLength);
    IciMatchedFilter(r.data(), matched.data(), kIciReferenceLength);
    std::vector<C> correlation(kIciBlock + kIciReferenceLength - 1);
    IciConvolve(capture.data(), matched.data(), kIciBlock, kIciReferenceLength, correlation.data());
    const long lag = IciFindCorrelationPeak(correlation.data(), kIciBlock, kIciReferenceLength);
    EXPECT_EQ(lag, -1000);
    std::vector<C> aligned(kIciReferenceLength);
    const std::vector<C> before = capture;
    EXPECT_NEAR(IciAlignAndCorrectFrequency(lag, capture.data(), kIciCaptureLength, r.data(), aligned.data(), 25),
                0.0, 1e-9);
    EXPECT_EQ(aligned[0], r[1000]);
    EXPECT_EQ(aligned[75800], r[0]);
    EXPECT_NEAR(std::abs(capture[5000] - before[5000]), 0.0, 1e-9);
}

// A capture of the pulse-shaped reference from sample `start` on, through a
// 3-tap channel, turned by a frequency offset, with Gaussian noise, as int8
// (I, Q) pairs read back with +0.5.
Bytes SyntheticRecord(size_t start, double frequency, double noise, unsigned seed)
{
    const std::vector<C> r = Reference();
    const C channel[3] = {{1.0, 0.0}, {0.3, -0.2}, {-0.1, 0.15}};
    const size_t n = kIciCaptureLength + 2;
    std::vector<C> shaped(n);
    for (size_t k = 0; k < n; ++k) {
        const size_t centre = start + k - 2 + kIciReferenceLength;
        C s(0, 0);
        for (size_t t = 0; t < 512; ++t)
            s += r[(centre + 256 - t) % kIciReferenceLength] * kIciPulseTaps[t];
        shaped[k] = s;
    }
    std::mt19937 random(seed);
    std::normal_distribution<double> gauss(0.0, noise);
    Bytes record(rx_ici_record::kSize, 0);
    const double pi = std::acos(-1.0);
    for (size_t k = 0; k < kIciCaptureLength; ++k) {
        C v(0, 0);
        for (size_t t = 0; t < 3; ++t)
            v += channel[t] * shaped[k + 2 - t];
        v *= 40.0 * std::polar(1.0, 2 * pi * frequency * static_cast<double>(k + 1) / 7680000.0);
        v += C(gauss(random), gauss(random));
        auto q = [](double x) { return static_cast<uint8_t>(static_cast<int8_t>(std::lround(std::clamp(x - 0.5, -128.0, 127.0)))); };
        record[2 * k] = q(v.real());
        record[2 * k + 1] = q(v.imag());
    }
    Put<int32_t>(record.data(), rx_ici_record::kTapCount, 16);
    return record;
}

class RxIciTest : public family::PhoneFixture {
protected:
    TRUX_CalDataManager& Manager() { return *Dlix_ResourceManager::GetCalDataManager(handle); }
};

// Runs the numpy implementation on the capture of a record: lag, frequency
// offset and SNR; false when numpy is not installed.
bool NumpyChain(const Bytes& record, long* lag, double* frequency, double* snr)
{
    // The Debian interpreter, the one python3-numpy serves.
    const std::string python = "/usr/bin/python3";
    if (std::system((python + " -c 'import numpy' 2>/dev/null").c_str()) != 0)
        return false;
    const std::string path = std::string(RFCAL_BINARY_DIR) + "/ici_capture_" + std::to_string(getpid()) + ".bin";
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(record.data()), 2 * kIciCaptureLength);
    }
    const std::string command =
        python + " '" + RFCAL_SOURCE_DIR + "/test/phonelib/caldata/ici_crosscheck.py' '" + path + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return false;
    const int fields = std::fscanf(pipe, "%ld %lf %lf", lag, frequency, snr);
    const int status = pclose(pipe);
    std::remove(path.c_str());
    EXPECT_EQ(status, 0);
    EXPECT_EQ(fields, 3);
    return true;
}

TEST_F(RxIciTest, SyntheticCaptureRecoversTheChannelAndPasses)
{
    const Bytes input = SyntheticRecord(31000, 1500.0, 0.3, 7);
    Bytes record = input;
    ASSERT_EQ(DLIX_DEVUD_Rx_ICI_Calibration_Algorithm(handle, record.data()), 1);
    const double snr = Get<double>(record.data(), rx_ici_record::kSnr);
    EXPECT_GT(snr, 25.0);
    EXPECT_NE(Get<int32_t>(record.data(), rx_ici_record::kExponent), 0);
    // Taps then channel: over the signal's band (roll-off 0.22 at two
    // samples per chip) a flat response delayed by 8 samples.
    std::vector<C> taps;
    for (size_t j = 0; j < 16; ++j)
        taps.emplace_back(Get<int32_t>(record.data(), rx_ici_record::kTaps + 8 * j),
                          Get<int32_t>(record.data(), rx_ici_record::kTaps + 8 * j + 4));
    const std::vector<C> channel = {{1.0, 0.0}, {0.3, -0.2}, {-0.1, 0.15}};
    std::vector<C> combined(18);
    IciConvolve(taps.data(), channel.data(), 16, 3, combined.data());
    const double pi = std::acos(-1.0);
    auto response = [&](double f) {
        C sum(0, 0);
        for (size_t i = 0; i < combined.size(); ++i)
            sum += combined[i] * std::polar(1.0, -2 * pi * f * (static_cast<double>(i) - 8.0));
        return sum;
    };
    const C dc = response(0.0);
    for (double f = -0.25; f <= 0.25; f += 0.025)
        EXPECT_LT(std::abs(response(f) / dc - 1.0), 0.05) << f;

    // The chain checked against numpy: the known lag, the frequency offset
    // our alignment finds, and the SNR.
    long pyLag = 0;
    double pyFrequency = 0.0;
    double pySnr = 0.0;
    if (!NumpyChain(input, &pyLag, &pyFrequency, &pySnr))
        GTEST_SKIP() << "python3-numpy is not installed (scripts/install-deps)";
    std::vector<C> x(kIciCaptureLength);
    for (size_t k = 0; k < kIciCaptureLength; ++k)
        x[k] = C(static_cast<int8_t>(input[2 * k]) + 0.5, static_cast<int8_t>(input[2 * k + 1]) + 0.5);
    const std::vector<C> r = Reference();
    std::vector<C> aligned(kIciReferenceLength);
    const double frequency =
        IciAlignAndCorrectFrequency(-31000, x.data(), kIciCaptureLength, r.data(), aligned.data(), 25);
    EXPECT_EQ(pyLag, -31000);
    EXPECT_NEAR(frequency, 1500.0, 20.0);
    EXPECT_NEAR(pyFrequency, frequency, 1e-6);
    EXPECT_NEAR(pySnr, snr, 1e-6);
}

TEST_F(RxIciTest, NoisyCaptureFailsTheVerdict)
{
    Bytes record = SyntheticRecord(20000, -800.0, 12.0, 11);
    EXPECT_EQ(DLIX_DEVUD_Rx_ICI_Calibration_Algorithm(handle, record.data()), 0);
    EXPECT_LT(Get<double>(record.data(), rx_ici_record::kSnr), 25.0);
    // Tap counts outside 1..16 are refused before any work.
    for (int32_t n : {0, 17, -1}) {
        Put<int32_t>(record.data(), rx_ici_record::kTapCount, n);
        Put<double>(record.data(), rx_ici_record::kSnr, 99.0);
        EXPECT_TRUE(RaisesCalException([&] { DLIX_DEVUD_Rx_ICI_Calibration_Algorithm(handle, record.data()); }));
        EXPECT_EQ(Get<double>(record.data(), rx_ici_record::kSnr), 99.0);
    }
    DLIX_HANDLE unknown = reinterpret_cast<DLIX_HANDLE>(static_cast<uintptr_t>(0x5A5A));
    EXPECT_EQ(DLIX_DEVUD_Rx_ICI_Calibration_Algorithm(unknown, record.data()), 0);
    EXPECT_EQ(DLIX_DEVUD_Rx_ICI_Calibration_Results(unknown, 9, record.data(), nullptr, 1), 0);
}

class RxIciNvTest : public RxIciTest {
protected:
    void RegisterRegisterItems(int nvModeId)
    {
        for (int type = 54; type <= 87; ++type)
            Manager().RegisterElement(62000 + type, "TEST_RXF_ICI_COEF", 1, 4, 1, type, nvModeId, 0);
        for (int type : {202, 203, 209, 210})
            Manager().RegisterElement(62000 + type, "TEST_RXF_ICI_CAL_DATA", 17, 4, 1, type, nvModeId, 0);
    }
    static Bytes Record(uint16_t carrier, int32_t arrayNv, int32_t keep, int32_t exponent)
    {
        Bytes record(rx_ici_record::kSize, 0);
        for (int j = 0; j < 16; ++j) {
            Put<int32_t>(record.data(), rx_ici_record::kTaps + 8 * j, j + 1);
            Put<int32_t>(record.data(), rx_ici_record::kTaps + 8 * j + 4, -(j + 1));
        }
        Put<uint16_t>(record.data(), rx_ici_record::kCarrier, carrier);
        Put<int32_t>(record.data(), rx_ici_record::kArrayNv, arrayNv);
        Put<int32_t>(record.data(), rx_ici_record::kKeepExisting, keep);
        Put<int32_t>(record.data(), rx_ici_record::kExponent, exponent);
        Put<int32_t>(record.data(), rx_ici_record::kTapCount, 16);
        return record;
    }
    std::vector<int32_t> Staged(int type) { return Manager().GetElementSpecByMeasurementType(9, type, 0).Values(); }
};

TEST_F(RxIciNvTest, PerRegisterItemsInTheirSlots)
{
    RegisterRegisterItems(9);
    const Bytes record = Record(0, 0, 0, 9);
    Bytes slots(19 * cal_nv_item_record::kSize, 0);
    ASSERT_EQ(DLIX_DEVUD_Rx_ICI_Calibration_Results(handle, 9, record.data(), slots.data(), 1), 1);
    // Word 0: real parts of taps 0 and 1; word 8: their imaginary parts.
    EXPECT_EQ(Staged(54), std::vector<int32_t>{1 + 2 * 65536});
    EXPECT_EQ(Staged(62), std::vector<int32_t>{(1024 - 1) + (1024 - 2) * 65536});
    EXPECT_EQ(Staged(86), std::vector<int32_t>{21});
    for (int w = 0; w < 17; ++w)
        EXPECT_EQ(Get<uint16_t>(slots.data() + w * cal_nv_item_record::kSize, 0), 62000 + (w < 16 ? 54 + w : 86)) << w;
    EXPECT_FALSE(Manager().GetElementSpecByMeasurementType(9, 70, 0).HoldsData());
    EXPECT_EQ(Get<uint16_t>(slots.data() + 17 * cal_nv_item_record::kSize, 0), 0);
}

TEST_F(RxIciNvTest, ArrayFormsAndKeepingExistingCoefficients)
{
    RegisterRegisterItems(9);
    Bytes slots(19 * cal_nv_item_record::kSize, 0);
    ASSERT_EQ(DLIX_DEVUD_Rx_ICI_Calibration_Results(handle, 9, Record(1, 1, 0, 9).data(), slots.data(), 1), 1);
    std::vector<int32_t> array = Staged(209);
    ASSERT_EQ(array.size(), 17u);
    EXPECT_EQ(array[16], 21);
    EXPECT_EQ(Get<uint16_t>(slots.data() + 17 * cal_nv_item_record::kSize, 0), 62209);

    // Existing carrier-0 array 1..17, exponent 9: t = 21 * 32 + (17 & 31).
    TRUX_NamedIntVector existing{"IntVector", {}};
    for (int v = 1; v <= 17; ++v)
        existing.values.push_back(v);
    Manager().SetElementIntVector(existing, 9, 202, 0, false, false, nullptr);
    ASSERT_EQ(DLIX_DEVUD_Rx_ICI_Calibration_Results(handle, 9, Record(1, 1, 1, 9).data(), slots.data(), 1), 1);
    EXPECT_EQ(Staged(210)[16], 689);
    EXPECT_EQ(Staged(210)[0], array[0]);
    EXPECT_EQ(Staged(209)[0], 1);
    EXPECT_EQ(Staged(209)[16], 689);
    EXPECT_EQ(Get<uint16_t>(slots.data() + 18 * cal_nv_item_record::kSize, 0), 62210);

    // Carrier 2 stages nothing; a missing existing element is refused.
    ASSERT_EQ(DLIX_DEVUD_Rx_ICI_Calibration_Results(handle, 9, Record(2, 0, 0, 9).data(), nullptr, 1), 1);
    EXPECT_TRUE(RaisesCalException([&] { DLIX_DEVUD_Rx_ICI_Calibration_Results(handle, 15, Record(0, 1, 1, 9).data(), nullptr, 1); }));
}

} // namespace

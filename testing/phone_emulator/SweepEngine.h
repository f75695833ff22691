#pragma once
// The emulated phone's calibration sweep engine: decodes calibration sweep
// request packets (header, 0xDAAD footer, segment count, expected-result
// size, inflating compressed payloads), answers each with a scripted status,
// runs the decoded segments against a per-band result table and serves the
// result stream in 3996-byte packets (busy answers, compression, corrupt or
// short packets as scripted). Written from the packet formats, apart from
// the library's packer and parser.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "phone_emulator/PhoneModel.h"

namespace emu {

inline namespace sweep_engine_detail {
struct Reader;
struct DataChoice;
struct DataOutcome;
} // namespace sweep_engine_detail

class SweepEngine {
public:
    // Hooks itself into the model's FTM dispatch.
    explicit SweepEngine(PhoneModel& model);

    // One request packet as received.
    struct Packet {
        uint16_t command = 0;  // 608 plain, 635 compressed
        uint8_t last = 0;
        uint8_t sweepListFlag = 0;
        uint8_t flags = 0;
        uint16_t segmentCount = 0;
        uint16_t payloadLength = 0;
        uint16_t expectedResultSize = 0;
        uint32_t decodedExpected = 0;  // what the engine computed from the segments
        Bytes raw;                     // payload (inflated)
        bool footerOk = false;
        bool decodeOk = false;
    };
    // One decoded segment.
    struct Segment {
        uint16_t sizeWord = 0;
        uint64_t opcode = 0;
        uint16_t interval = 0;
        uint16_t band = 0;           // band in force when the segment ran
        uint32_t expected = 0;       // expected-result size of the segment
        uint8_t rxDeviceMask = 0;
        uint16_t rxActions[8] = {};
        uint8_t txDeviceMask = 0;
        uint16_t txActions[8] = {};
        uint8_t txOverrideMask = 0;
        uint16_t rxCfgAction = 0;
        uint16_t seqBuildType = 0;
        uint16_t seqExecType = 0;
        uint32_t dataAction = 0xFFFFFFFF;  // last data action block sent (0: head only)
        std::vector<uint32_t> dataActions; // every data action block sent, in order
        // Radio set-up body of a build segment of type 1.
        struct RadioPath {
            uint16_t band = 0;
            uint16_t device = 0;
            std::vector<uint32_t> values;  // channel or frequency list
            uint8_t waveform = 0xFF;       // 0xFF: no waveform sent
            uint16_t channelOverride = 0xFFFF;
            uint32_t signalPath = 0;
            uint16_t antennaPath = 0;
            uint8_t direction = 0xFF;      // version 1: 0 transmit, 1 receive; 0xFF: not sent
        };
        int radioSetupVersion = -1;  // -1: no radio set-up body
        uint8_t radioSetupKind = 0;
        uint16_t radioSetupTechnology = 0;
        uint8_t radioSetupTearDown = 0;
        std::vector<RadioPath> radioPaths;
        // APT body of a build segment of type 6.
        int aptVersion = -1;          // -1: no APT body
        uint32_t aptCount = 0;        // PA states (versions 0 to 2) or items (4, 5)
        uint32_t aptMessageId = 0;    // tagged message of versions 7 to 9
        Bytes aptMessage;             // its body
        // Element ids of an Rx trigger (type 13) or part ids of an XO
        // calibration (type 14) build body, with their lengths.
        std::vector<std::pair<uint16_t, uint16_t>> buildElements;
        // The Tx state the segment sets (-1 where it sets nothing): the
        // first channel of its radio configuration or radio set-up, and
        // PA state, RGI and bias of its Tx override (first device).
        int64_t channel = -1;
        int32_t paState = -1;
        int32_t rgi = -1;
        int64_t bias = -1;
        // FBRx gain build (type 9): the Tx settings of each entry; FBRx gain
        // execute (type 9): the entry it runs (-1: none named).
        struct TxSetting {
            int32_t paState = -1;
            int32_t rgi = -1;
            int32_t bias = -1;
            int32_t gainState = -1;  // FBRx gain state of an FBRx gain entry
        };
        std::vector<TxSetting> fbrxSettings;
        int32_t fbrxEntry = -1;
        // FB gain measurement (Tx measurement action bit 3) requested of
        // each Tx device: its XPT mode, gain compensation, FBRx gain state,
        // uBias index, rxScale and thermistor-read flag (gainState -1: the
        // device measures no FB gain).
        struct FbGainRequest {
            uint8_t xptMode = 0;
            uint16_t gainComp = 0;
            int32_t gainState = -1;
            uint8_t uBias = 0;
            uint16_t rxScale = 0;
            uint8_t thermRead = 0;
        };
        FbGainRequest fbGain[8];
        // Multi-Rx gain build (type 2, record or request form): the band
        // (0 in the request form, which carries none), the receive paths it
        // calibrates and, per LNA gain state (the record form's mask in
        // ascending order, the request form's entries in order), the
        // expected AGC. rxGainBand -1: no such body.
        struct RxGainPath {
            uint32_t signalPath = 0;
            uint16_t device = 0;
            uint16_t antennaPath = 0;
        };
        int32_t rxGainBand = -1;
        uint8_t rxGainSubBand = 0;
        std::vector<RxGainPath> rxGainPaths;
        std::vector<uint8_t> lnaStates;
        std::vector<uint16_t> expectedAgc;
    };
    // Results of one band: Rx offsets are base + 16 * device + bit (+ the
    // segment number), HDET base + segment number, thermistor fixed.
    struct BandResults {
        int16_t rxOffsetBase = 100;
        uint16_t hdetBase = 1000;
        uint16_t lpmHdetBase = 500;
        uint16_t therm = 2000;
        uint16_t fbPower = 300;
    };

    // Scripting (all thread-safe).
    void SetImmediateStatuses(std::vector<int8_t> statuses);  // per packet, then 0
    void SetBandResults(uint16_t band, BandResults results);
    void SetBusyAnswers(int count);                     // the next count result requests answer busy (-2)
    void SetResultStatus(int8_t status);                // status of every result packet (0 default)
    void SetCompressionStatus(uint64_t status);         // compressed fetch: 0 compressed, 31 sent plain
    void SetErrorReport(uint64_t code, uint16_t segment);
    // Error words per segment (index within the sweep the phone received):
    // a sweep holding a scripted segment reports the word of the lowest one
    // with that segment's number instead of SetErrorReport's; an empty map
    // restores SetErrorReport's report.
    void SetSegmentErrors(std::map<uint16_t, uint64_t> words);
    void CorruptNextResultPacket();                     // announces more bytes than it carries
    void ShortNextResultPacket();                       // ends after 8 bytes
    void SetPacketCount(int count);                     // pad the stream so it needs this many packets
    void SetDataResultAction(uint8_t action);           // data result action of DATA segments (0 default)
    void SetDataResultBody(Bytes body);                 // bytes after the data result action (none default)
    // Delayed response of a request whose last packet asks for one.
    void SetDelayedResults(int8_t calStatus, bool compressed);
    // The RF calibration data result of DATA segments as a table of result
    // section writers (see RzcResultSections.h): when the table is not
    // empty, every DATA segment answers with data result action 12, version
    // 1, two zero counters and the list of what the writers return for it
    // (writers returning nothing are left out). An empty table restores
    // SetDataResultAction/SetDataResultBody.
    using SectionWriter = std::function<Bytes(const Segment& segment, unsigned index)>;
    void SetResultSections(std::vector<SectionWriter> writers);
    // Writers that also see the whole sweep (every segment the phone
    // received, the DATA segment at `index`): the results of what the sweep
    // ran before it. They answer after SetResultSections' writers and count
    // as part of that table.
    using SweepSectionWriter = std::function<Bytes(const std::vector<Segment>& sweep, unsigned index)>;
    void SetSweepResultSections(std::vector<SweepSectionWriter> writers);
    // The FB power a Tx measurement (action bit 4) reads in segment `index`;
    // without a source the band's fbPower.
    using FbPowerSource = std::function<uint16_t(const Segment& segment, unsigned index)>;
    void SetFbPowerSource(FbPowerSource source);
    // The FB gain measurement (Tx measurement action bit 3) of device
    // `device` in segment `index`: the engine answers the 85-byte result
    // with the gain state, FBRx mode and error type bytes, the reading
    // (16-bit at byte 3), the bandwidth index (byte 5), the gain value
    // (16-bit at byte 7), the level word (byte 17: I in the high, Q in the
    // low half) and zeros elsewhere. Without a source a byte pattern.
    struct FbGainResult {
        uint8_t gainState = 0;
        uint8_t mode = 0;
        uint8_t errorType = 0;
        int16_t reading = 0;
        uint8_t bandwidthIndex = 0;
        int16_t gain = 0;
        int16_t levelI = 0;
        int16_t levelQ = 0;
    };
    using FbGainSource = std::function<FbGainResult(const Segment& segment, unsigned index, unsigned device)>;
    void SetFbGainSource(FbGainSource source);
    // The Rx result of an Rx measurement in segment `index`, device
    // `device`, result bit `bit`; without a source the band's rxOffsetBase
    // formula.
    using RxResultSource = std::function<int16_t(const Segment& segment, unsigned index, unsigned device, unsigned bit)>;
    void SetRxResultSource(RxResultSource source);
    // The HDET reading of a Tx measurement in segment `index`, device
    // `device`; without a source the band's hdetBase + segment number.
    using HdetSource = std::function<uint16_t(const Segment& segment, unsigned index, unsigned device)>;
    void SetHdetSource(HdetSource source);
    // The elapsed time (microseconds) of segment `index`'s build (false) or
    // execute (true); with a source, segment results 18 and 19 carry {elapsed
    // time low word, high word, 0} instead of {index, activity type, 18/19}.
    using ElapsedSource = std::function<uint64_t(const Segment& segment, unsigned index, bool execute)>;
    void SetElapsedSource(ElapsedSource source);
    // Called with the decoded segments of every sweep as it runs (under the
    // engine's lock: the listener must not call the engine).
    using SweepListener = std::function<void(const std::vector<Segment>& segments)>;
    void SetSweepListener(SweepListener listener);

    // One FTM request as the phone receives it (request and result
    // packets; false for any other request), answered into replies.
    bool Receive(const Bytes& request, std::vector<Reply>& replies) { return Handle(request, replies); }

    // Inspection.
    std::vector<Packet> Packets();
    std::vector<Segment> Segments();    // segments of the last complete sweep
    Bytes ResultStream();               // the stream built for the last sweep
    int ResultRequests();
    // Expected values the engine wrote for segment s.
    int16_t RxOffset(uint16_t band, unsigned segment, unsigned device, unsigned bit);
    uint16_t Hdet(uint16_t band, unsigned segment);

private:
    bool Handle(const Bytes& r, std::vector<Reply>& replies);
    std::vector<Reply> OnRequestPacket(const Bytes& r);
    std::vector<Reply> OnResultRequest(const Bytes& r, bool compressed);
    bool DecodeSegments(const Bytes& raw, uint32_t& expectedTotal);
    bool DecodeSegment(sweep_engine_detail::Reader& rd, const Bytes& raw, Segment& s, const sweep_engine_detail::DataChoice& choice,
                       sweep_engine_detail::DataOutcome& outcome);
    void RunSweep();
    BandResults ResultsOf(uint16_t band);
    std::vector<Reply> DelayedResults(const Bytes& r, int8_t status);
    void ErrorReport(uint64_t& code, uint16_t& segment) const;

    std::mutex m_mx;
    std::deque<int8_t> m_statuses;
    std::map<uint16_t, BandResults> m_bands;
    int m_busy = 0;
    int8_t m_resultStatus = 0;
    uint64_t m_compressionStatus = 0;
    uint64_t m_errorCode = 0;
    uint16_t m_errorSegment = 0;
    std::map<uint16_t, uint64_t> m_segmentErrors;
    SweepListener m_sweepListener;
    bool m_corruptNext = false;
    bool m_shortNext = false;
    int m_packetCount = 0;
    std::vector<Packet> m_packets;
    std::vector<Segment> m_pending;   // segments of the sweep being received
    std::vector<Segment> m_segments;  // segments of the last complete sweep
    uint16_t m_band = 0;
    Bytes m_stream;
    Bytes m_serving;
    size_t m_servedAt = 0;
    bool m_servingCompressed = false;
    bool m_firstServed = true;
    bool m_done = false;
    int m_resultRequests = 0;
    uint8_t m_dataResultAction = 0;
    Bytes m_dataResultBody;
    std::vector<SectionWriter> m_sections;
    std::vector<SweepSectionWriter> m_sweepSections;
    FbPowerSource m_fbPower;
    FbGainSource m_fbGain;
    RxResultSource m_rxResult;
    HdetSource m_hdet;
    ElapsedSource m_elapsed;
    int8_t m_delayedCalStatus = 16;
    bool m_delayedCompressed = false;
    uint16_t m_nextDelayedId = 0x4000;
};

} // namespace emu

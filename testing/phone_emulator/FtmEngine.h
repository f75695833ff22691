#pragma once
// The emulated phone's FTM engine: scripted answers per FTM mode and
// command (status at offset 10 and data at 12 for the length-carrying
// commands, data at 6 for the others, or a diag error), and an RFNV store
// answering the single and chunked RFNV reads and writes (mode 36), the
// application-side file blocks (mode 52) and the factory boot mode (53).
#include <cstdint>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "phone_emulator/PhoneModel.h"

namespace emu {

class FtmEngine {
public:
    explicit FtmEngine(PhoneModel& model);

    // Answer of (mode, command): the 10-byte request head echoed, then the
    // uint16 status and the data (withLengths), or the 6-byte head and the
    // data; errorCode != 0 answers with that diag error response instead.
    struct Answer {
        bool withLengths = true;
        uint16_t status = 0;
        Bytes data;
        uint8_t errorCode = 0;
    };
    void SetAnswer(uint16_t mode, uint16_t command, Answer answer);
    // Answer of a request whose command code is 128 (delayed-response
    // form): the response head {128, 11, mode, status, id 0, count 0}
    // followed by the data, which carries the result at once.
    void SetDelayedAnswer(uint16_t mode, uint16_t command, Bytes data);

    // RFNV store.
    void SetRfnvItem(uint16_t id, const Bytes& data);
    bool GetRfnvItem(uint16_t id, Bytes& data);
    void SetRfnvChunkSize(uint16_t bytes);            // read chunk length the phone uses (default 3000)
    void SetRfnvWriteStatus(uint16_t status);         // status of chunk writes (default 2: send more)
    void SetRfnvReadChunkError(uint16_t code);        // FTM error code of chunk reads (default 0)
    void SetOversizeChunkAt(uint32_t offset);         // a read chunk at this offset announces more than it carries
    std::vector<std::pair<uint16_t, uint8_t>> RfnvWriteChunks();  // (length, append flag) of every chunk written
    // RFNV access of the phone: -1 (default) answers every RFNV request as
    // above; 0 answers none of them (a phone without RFNV); 1 answers the
    // single read and write only, with status 2 for a write done; 2 answers
    // all of them, item 0 reading as an empty item.
    void SetRfnvAccess(int level);
    // Status of a single write done (605), in place of the level's own
    // (0 at level -1, 2 otherwise).
    void SetRfnvSingleWriteStatus(uint16_t status);
    // Status answered to every write of the item (605 and each 632 chunk);
    // the item keeps its old value unless the status is the usual one.
    void SetRfnvWriteStatusFor(uint16_t id, uint16_t status);
    // Every RFNV read and write of the item (604, 605, 631, 632) answers
    // this status alone, with no data, and changes nothing.
    void SetRfnvItemStatus(uint16_t id, uint16_t status);
    // Every RFNV write request (605, 632) with its data bytes, in order.
    std::vector<NvWriteRecord> RfnvWrites();

    // Application-side files (kept in the model's file store) and the
    // factory boot mode (mode ids 52 and 53).
    void SetApReadFailureAt(uint32_t offset, uint16_t status);  // a block read at this offset answers status
    void SetApWriteStatusAtBlock(int block, uint16_t status);   // the block-th write (0-based) answers status
    int ApWriteBlocks();
    uint8_t BootMode();

    // Rx ICI capture (commands 606 and 145): the answer carries the FTM
    // error code; with code 0 the phone sends `packets` FTM logs of code 32
    // {log code, packet index, 0, 1600 sample bytes}, the index of the
    // packet `repeatIndexAt` repeated from the one before.
    void SetIciCapture(int packets, uint16_t errorCode, int repeatIndexAt = -1);

    // RF path information (command 655 of the RF common mode): each request
    // takes the next packet, answered as the 8-byte request head, a uint16
    // response length (the reply's own length plus lengthSkew) and the
    // packet {last-packet flag, compression flag, format flag, data}.
    void SetRfPathPackets(std::vector<Bytes> packets, int lengthSkew = 0);

    // CDMA Tx/Rx frequency sweep (command 130 of the RF common mode): the
    // answer carries the status (default 0); with 0 and FTM log 11 enabled
    // the phone sends log 11 with the request's lists and the results
    // primary Rx = channel + step and HDET = 1000 + 20 x frequency + step.
    void SetFreqSweepStatus(uint16_t status);

    // RFFE device information (commands 863 and 1000 of the RF common mode):
    // unless an answer is scripted, the 38-byte result carries the request's
    // values, status 0 and these ids (manufacturer at 8, product at 18,
    // revision at 28). Defaults: 0x0217, 0x00A5, 3.
    void SetRffeDeviceIds(uint16_t mfgId, uint16_t productId, uint16_t revisionId);

private:
    bool Handle(const Bytes& r, std::vector<Reply>& replies);
    Bytes Rfnv(const Bytes& r, uint16_t command);
    uint16_t WriteStatusFor(uint16_t id, uint16_t unscripted) const;
    bool AnswersItemStatus(uint16_t id) const;
    Bytes Ap(const Bytes& r, uint16_t command);

    PhoneModel& m_model;
    int64_t m_apFailAt = -1;
    uint16_t m_apFailStatus = 0;
    int m_apWriteFailBlock = -1;
    uint16_t m_apWriteFailStatus = 0;
    int m_apWrites = 0;
    uint8_t m_boot[4] = {0, 0, 0, 0};
    int m_iciPackets = 16;
    uint16_t m_iciError = 0;
    uint16_t m_rffeIds[3] = {0x0217, 0x00A5, 3};
    int m_iciRepeatAt = -1;

    uint16_t m_freqSweepStatus = 0;
    std::vector<Bytes> m_rfPath;
    size_t m_rfPathNext = 0;
    int m_rfPathSkew = 0;

    std::mutex m_mx;
    std::map<std::pair<uint16_t, uint16_t>, Answer> m_answers;
    std::map<std::pair<uint16_t, uint16_t>, Bytes> m_delayed;
    std::map<uint16_t, Bytes> m_rfnv;
    uint16_t m_chunk = 3000;
    uint16_t m_writeStatus = 2;
    uint16_t m_readError = 0;
    int64_t m_oversizeAt = -1;
    std::vector<std::pair<uint16_t, uint8_t>> m_writeChunks;
    int m_access = -1;
    int32_t m_singleWriteStatus = -1;
    struct ItemStatus {
        uint16_t status = 0;
        bool readsToo = false;  // reads answer it as well; writes change nothing
    };
    std::map<uint16_t, ItemStatus> m_statusById;
    std::vector<NvWriteRecord> m_rfnvWrites;
};

} // namespace emu

#!/usr/bin/env python3
"""Independent decoder of self-calibration byte images for the sweep tests.

Usage: decode_images.py KIND FILE [KIND FILE ...]
Each FILE holds one packed little-endian image; the decoder checks its size
and prints one "kind.field=value" line per field, read with struct at the
fixed offsets of the phone-side layouts (not with the C++ code's constants).
"""
import struct
import sys

# kind: (size, [(field, struct format, offset)])
LAYOUTS = {
    "segment": (171, [
        ("content", "<B", 0), ("filler", "<B", 1), ("duration", "<H", 14),
        ("build_header", "<I", 30), ("build_enable", "<B", 31), ("build_code", "<H", 34),
        ("build_id", "<i", 36), ("build_parallel", "<B", 40),
        ("exec_header", "<I", 89), ("exec_enable", "<B", 90), ("exec_code", "<H", 93),
        ("exec_id", "<i", 95), ("exec_parallel", "<B", 99), ("marker105", "<B", 105), ("word16", "<H", 16),
        ("byte106", "<B", 106),
    ]),
    "polling": (32, [
        ("head0", "<B", 0), ("enable", "<B", 1), ("reserved2", "<H", 2), ("timeout_us", "<I", 4),
        ("condition", "<I", 8), ("reserved12", "<I", 12), ("build_code", "<I", 16), ("build_id", "<i", 20),
        ("exec_code", "<I", 24), ("exec_id", "<i", 28),
    ]),
    "xo": (21, [
        ("action", "<B", 0), ("cw_offset_hz", "<i", 1), ("temperature_span", "<i", 5),
        ("min_ft_samples", "<H", 9), ("max_ft_samples", "<H", 11), ("substage_time", "<H", 13),
        ("timeout_time", "<H", 15), ("update_nv", "<B", 17), ("xtal", "<B", 18),
        ("lna_gain_state", "<B", 19), ("duty_cycle_cal", "<B", 20),
    ]),
    "record": (58158, [
        ("duration", "<H", 16), ("build_header", "<I", 20435), ("build_enable", "<B", 20436),
        ("build_code", "<H", 20439), ("build_id", "<i", 20441), ("build_parallel", "<B", 58023),
        ("exec_code", "<H", 58058), ("exec_id", "<i", 58060),
        ("xo_action", "<B", 48244), ("xo_cw_offset_hz", "<i", 48245), ("xo_temperature_span", "<i", 48249),
        ("xo_min_ft_samples", "<H", 48253), ("xo_max_ft_samples", "<H", 48255), ("xo_substage_time", "<H", 48257),
        ("xo_timeout_time", "<H", 48259), ("xo_update_nv", "<B", 48261), ("xo_xtal", "<B", 48262),
        ("xo_lna_gain_state", "<B", 48263), ("xo_duty_cycle_cal", "<B", 48264),
        ("poll_header", "<I", 58110), ("poll_timeout_us", "<I", 58114), ("poll_condition", "<I", 58118),
        ("poll_reserved", "<I", 58122), ("poll_build_code", "<I", 58126), ("poll_build_id", "<i", 58130),
        ("poll_exec_code", "<I", 58134), ("poll_exec_id", "<i", 58138), ("marker4", "<B", 4), ("te_measures", "<B", 58144),
        ("exec_header", "<I", 58054), ("exec_parallel", "<B", 58066), ("exec_gain_state", "<H", 58068),
        ("group_key", "<i", 58150), ("group_position", "<i", 58154),
        # Rx gain area of the multi-Rx builders
        ("mrx_layout", "<B", 33010), ("mrx_band", "<H", 33011), ("mrx_sub_band", "<B", 33013), ("mrx_flags", "<B", 33014),
        ("mrx_purpose", "<B", 33015), ("mrx_gain_mask", "<H", 33016), ("mrx_devices", "<H", 33018),
        ("mrx_d0_signal_path", "<i", 33020), ("mrx_d0_rfm_device", "<H", 33024), ("mrx_d0_antenna_path", "<H", 33026),
        ("mrx_d0_k0_max", "<h", 33030), ("mrx_d0_k0_min", "<h", 33032), ("mrx_d0_k2_max", "<h", 33038),
        ("mrx_d1_signal_path", "<i", 33062), ("mrx_d1_k0_max", "<h", 33072),
        ("mrx_power_mode0", "<B", 33188), ("mrx_power_mode1", "<B", 33189), ("mrx_agc0", "<h", 33196),
        ("mrx_agc2", "<h", 33200), ("mrx_fixed", "<H", 33212), ("mrx_single_k0_max", "<h", 33214),
        ("mrx_single_k0_min", "<h", 33216), ("mrx_settling", "<H", 33246), ("mrx_accumulation", "<H", 33248),
        ("mrx_dl_level", "<i", 33252),
        # IP2 settings and FD Rx RSB settings
        ("ip2_chain_mask", "<B", 58024), ("ip2_devices", "<B", 58025), ("ip2_device0", "<B", 58026),
        ("ip2_device2", "<B", 58028), ("ip2_limit", "<h", 58036), ("ip2_zero", "<I", 58038),
        ("rsb_head", "<B", 48231), ("rsb_action", "<H", 48232), ("rsb_lna", "<B", 48234), ("rsb_settling", "<H", 48235),
        ("rsb_accumulation", "<H", 48237), ("rsb_path", "<B", 48239), ("rsb_pre_limit", "<h", 48240),
        ("rsb_post_limit", "<h", 48242),
        ("tx_level_key", "<H", 58142), ("in_use", "<B", 58145), ("sweep_number", "<H", 58146),
        # data area
        ("nv_commit_mode", "<H", 4295), ("technology", "<B", 4297), ("channel", "<i", 4298), ("index_byte", "<B", 4302),
        ("marker", "<I", 4303), ("fbrx_attached", "<B", 5417), ("fbrx_kind", "<I", 5418),
        ("flags_present", "<B", 6953), ("cal_flags", "<I", 6954), ("nv_write_mask", "<I", 6958), ("band", "<H", 6962),
        ("sub_band", "<B", 6964), ("bandwidth_count", "<B", 6965), ("bandwidth0", "<H", 6966),
        ("rxchar_attached", "<B", 7687), ("rxchar_count", "<B", 7688), ("data_present", "<B", 7702),
        ("volterra_mark", "<B", 58088),
        ("exec_byte64", "<B", 58064), ("exec_byte65", "<B", 58065), ("exec_word64", "<H", 58064),
        ("fcomp_offset_cal", "<B", 58097),
    ]),
    # The XPT linearizer fields of a build record's XPT area.
    "xptlinrecord": (58158, [
        ("seq_action", "<B", 25299), ("dbg_info", "<B", 25300), ("sss_flag", "<B", 25301),
        ("sss_start", "<B", 25302), ("sss_stop", "<B", 25303), ("sss_step", "<B", 25304),
        ("rgi_count", "<I", 25305), ("mode", "<B", 25309), ("exp_flag", "<B", 25310),
        ("prescale_table0", "<H", 25311), ("prescale_table127", "<H", 25565), ("prescale_flag", "<B", 25567),
        ("tables", "<B", 25568), ("table0_0", "<H", 25569), ("table1_0", "<H", 25825), ("table1_127", "<H", 26079),
        ("pa_state", "<B", 27118), ("upper_bound", "<I", 27119), ("icq", "<H", 27123),
        ("rgi0", "<H", 27125), ("bias0", "<H", 27127), ("rgi1", "<H", 27129), ("bias1", "<H", 27131),
        ("power0", "<h", 27253), ("power1", "<h", 27255), ("zero27317", "<H", 27317),
        ("compression", "<H", 27319), ("mline", "<B", 27321), ("max_supply", "<H", 27322),
        ("vmin0", "<H", 27324), ("vmin1", "<H", 27326), ("meas_count", "<B", 27336), ("calc_count", "<B", 27337),
        ("meas0", "<h", 27338), ("meas1", "<h", 27340), ("calc0", "<h", 27350), ("minus1", "<i", 27362),
        ("fcomp_count", "<B", 27366), ("fcomp_channels", "<B", 27367), ("fcomp0", "<H", 27368),
        ("fcomp1", "<H", 27370), ("override", "<H", 27509), ("memory_kernel", "<B", 27511),
        ("power_option", "<B", 28798), ("dpd_total_rb", "<H", 28800), ("dpd_start_rb", "<H", 28802),
    ]),
    # One Rx characterization record of a push: header, 16 gain-state values,
    # then 299-byte paths from 108 (offsets at 11 + 2 (g + 16 l), limit
    # pairs at 267 + 4 i).
    "rxcharpush": (7284, [
        ("zero0", "<H", 0), ("technology", "<B", 2), ("sub_band", "<B", 3), ("zero4", "<B", 4), ("format", "<B", 5),
        ("gain_states", "<B", 6), ("paths", "<B", 7), ("band", "<H", 8), ("lna_mask", "<H", 10),
        ("gs0_value", "<i", 12), ("gs1_value", "<i", 16), ("gs15_value", "<i", 72),
        ("p0_rfm_device", "<H", 108), ("p0_signal_path", "<I", 110), ("p0_antenna_path", "<H", 114),
        ("p0_pll_id", "<H", 116), ("p0_zero10", "<B", 118),
        ("p0_off_g0_l0", "<h", 108 + 11), ("p0_off_g1_l0", "<h", 108 + 13), ("p0_off_g0_l2", "<h", 108 + 11 + 64),
        ("p0_off_g15_l7", "<h", 108 + 11 + 2 * (15 + 16 * 7)),
        ("p0_lim0_max", "<h", 108 + 267), ("p0_lim0_min", "<h", 108 + 269), ("p0_lim1_max", "<h", 108 + 271),
        ("p0_lim1_min", "<h", 108 + 273), ("p0_lim2_max", "<h", 108 + 275),
        ("p1_rfm_device", "<H", 108 + 299), ("p1_signal_path", "<I", 108 + 301), ("p1_off_g0_l1", "<h", 108 + 299 + 11 + 32),
    ]),
    "datareq": (1305, [
        ("version", "<B", 0), ("nv_commit_mode", "<H", 2), ("technology", "<B", 4), ("channel", "<i", 5),
        ("index_byte", "<B", 9), ("frequency_khz", "<I", 10), ("marker", "<I", 14), ("fbrx_attached", "<B", 18), ("fbrx_kind", "<I", 19),
        ("plain_data_step", "<B", 1276), ("cal_flags", "<I", 1277), ("nv_write_mask", "<I", 1281),
        ("band", "<H", 1285), ("sub_band", "<B", 1287), ("typed_items", "<B", 1295), ("item_count", "<H", 1298),
        ("reserved1300", "<I", 1300), ("present", "<B", 1304),
    ]),
    "fbrxresults": (176837, [
        ("format", "<B", 0), ("band", "<H", 1), ("sub_band", "<B", 3), ("paths", "<B", 4),
        ("p0_signal_path", "<i", 5), ("p0_rfm_device", "<H", 21), ("p0_antenna_path", "<H", 23),
        ("p0_pll_id", "<H", 25), ("p0_segment_duration", "<H", 27), ("p0_nv_container", "<B", 33),
        ("p0_groups", "<B", 35), ("p0_g0_key", "<B", 37), ("p0_g0_channels", "<B", 38),
        ("p0_g0_c0_channel", "<i", 39), ("p0_g0_c0_measurements", "<B", 43),
        ("p0_g0_c0_m0_value", "<I", 44), ("p0_g0_c0_m0_v14", "<H", 58), ("p0_g0_c0_m0_v16", "<H", 60),
        ("p0_g0_c0_m0_gain", "<h", 62), ("p0_g0_c0_m0_v20", "<B", 64), ("p0_g0_c0_m0_v21", "<B", 65),
        ("p0_g0_c0_m0_v23", "<B", 67), ("p0_g0_c0_m0_v24", "<H", 68), ("p0_g0_c0_m0_v26", "<H", 70),
        ("p0_g0_c0_m1_gain", "<h", 62 + 28),
    ]),
    # Rx gain build block: gain-state entries of 3 bytes from 2, devices of
    # 42 bytes from 27 (10 header bytes, then max/min limit pairs).
    "rxgain": (201, [
        ("version", "<B", 0), ("gain_states", "<B", 1),
        ("gs0_state", "<B", 2), ("gs0_agc", "<h", 3), ("gs1_state", "<B", 5), ("gs1_agc", "<h", 6),
        ("gs2_state", "<B", 8), ("gs2_agc", "<h", 9),
        ("devices", "<B", 26),
        ("d0_rfm_device", "<H", 27), ("d0_signal_path", "<H", 29), ("d0_antenna_path", "<H", 31),
        ("d0_reserved", "<H", 33), ("d0_pll_id", "<H", 35), ("d0_k0_max", "<h", 37), ("d0_k0_min", "<h", 39),
        ("d0_k1_max", "<h", 41), ("d0_k1_min", "<h", 43),
        ("d1_rfm_device", "<H", 69), ("d1_signal_path", "<H", 71), ("d1_k0_max", "<h", 79), ("d1_k1_min", "<h", 85),
        ("waveform", "<B", 195), ("reserved196", "<B", 196), ("agc_settling", "<H", 197), ("accumulation", "<H", 199),
    ]),
    # Rx trigger block (segment form) and its record form (u32 signal path).
    "rxtrigger": (28, [
        ("version", "<B", 0), ("rfm_device", "<H", 1), ("signal_path", "<H", 3), ("antenna_path", "<H", 5),
        ("key_field5", "<H", 7), ("pll_id", "<H", 9), ("gain_state", "<H", 11), ("agc", "<h", 13),
        ("waveform", "<B", 15), ("poll_us", "<I", 16), ("samples_given", "<B", 20), ("samples", "<I", 21),
        ("threshold_given", "<B", 25), ("threshold_db10", "<h", 26),
    ]),
    "rxtrigger_rec": (28, [
        ("head", "<B", 0), ("rfm_device", "<H", 1), ("signal_path", "<i", 3), ("antenna_path", "<H", 7),
        ("zero9", "<H", 9), ("gain_state", "<H", 11), ("agc", "<h", 13), ("waveform", "<B", 15),
        ("poll_us", "<I", 16), ("samples_given", "<B", 20), ("samples", "<I", 21), ("threshold_given", "<B", 25),
        ("threshold_db10", "<h", 26),
    ]),
    # FBRx gain build block: 3-byte gain-state entries from 4, 24-byte Tx
    # settings from 304, the RGI-sweep marker in the last byte.
    "fbrxbuild": (2705, [
        ("version", "<B", 0), ("mode", "<B", 1), ("count", "<H", 2),
        ("e0_gain_state", "<B", 4), ("e0_power", "<h", 5), ("e0_reserved", "<B", 304), ("e0_mask", "<B", 305), ("e0_pa_state", "<B", 306), ("e0_rgi", "<H", 307), ("e0_bias", "<H", 309), ("e0_iq_kind", "<B", 311), ("e0_iq", "<I", 312), ("e0_second_kind", "<B", 316), ("e0_second", "<I", 317), ("e0_icq", "<H", 321), ("e0_third_kind", "<B", 323), ("e0_third", "<I", 324),
        ("e1_gain_state", "<B", 7), ("e1_power", "<h", 8), ("e1_reserved", "<B", 328), ("e1_mask", "<B", 329), ("e1_pa_state", "<B", 330), ("e1_rgi", "<H", 331), ("e1_bias", "<H", 333), ("e1_iq_kind", "<B", 335), ("e1_iq", "<I", 336), ("e1_second_kind", "<B", 340), ("e1_second", "<I", 341), ("e1_icq", "<H", 345), ("e1_third_kind", "<B", 347), ("e1_third", "<I", 348),
        ("e2_gain_state", "<B", 10), ("e2_power", "<h", 11), ("e2_reserved", "<B", 352), ("e2_mask", "<B", 353), ("e2_pa_state", "<B", 354), ("e2_rgi", "<H", 355), ("e2_bias", "<H", 357), ("e2_iq_kind", "<B", 359), ("e2_iq", "<I", 360), ("e2_second_kind", "<B", 364), ("e2_second", "<I", 365), ("e2_icq", "<H", 369), ("e2_third_kind", "<B", 371), ("e2_third", "<I", 372),
        ("e3_gain_state", "<B", 13), ("rgi_sweep", "<B", 2704),
    ]),
    "fbrxexec": (5, [("version", "<B", 0), ("index", "<H", 1), ("reserved", "<B", 3), ("captures", "<B", 4)]),
    # GSM Tx block: six 269-byte PA state entries from 5, the DPD fields after.
    "gsmtx": (1627, [
        ("reserved", "<B", 0), ("mode", "<B", 1), ("states", "<B", 2), ("step_duration", "<H", 3),
        ("e0_pa_state", "<B", 5), ("e0_mod_mask", "<B", 6), ("e0_rgi_count", "<B", 7), ("e0_rgi0", "<h", 8),
        ("e0_rgi1", "<h", 10), ("e0_rgi2", "<h", 12), ("e0_option", "<B", 136), ("e0_power0", "<h", 137),
        ("e0_power1", "<h", 139), ("e0_power2", "<h", 141), ("e0_reserved260", "<H", 265), ("e0_limits_given", "<B", 267),
        ("e0_max", "<h", 268), ("e0_min", "<h", 270), ("e0_min_delta", "<h", 272),
        ("e1_pa_state", "<B", 274), ("e1_rgi_count", "<B", 276), ("e1_rgi0", "<h", 277), ("e1_rgi2", "<h", 281),
        ("e1_power0", "<h", 406), ("e1_power1", "<h", 408), ("e2_pa_state", "<B", 543),
        ("dpd_channels", "<B", 1619), ("dpd_included", "<B", 1620), ("dpd_pa_state", "<B", 1621),
        ("dpd_rgi_given", "<B", 1622), ("dpd_rgi", "<H", 1623), ("dpd_power", "<h", 1625),
    ]),
    # XPT delay block: 128 reserved bytes, three values, the 128-entry delay
    # table from 134, then the Tx settings from 390.
    "xptdelay": (414, [
        ("reserved0", "<Q", 0), ("reserved120", "<Q", 120), ("extra_delay", "<H", 128), ("min_delay_us", "<H", 130),
        ("extra_delay2_x10", "<H", 132), ("table0", "<h", 134), ("table1", "<h", 136), ("table127", "<h", 388),
        ("byte390", "<B", 390), ("byte391", "<B", 391), ("pa_state", "<B", 392), ("rgi", "<H", 393), ("bias", "<H", 395),
        ("kind397", "<B", 397), ("value398", "<I", 398), ("kind402", "<B", 402), ("value403", "<I", 403),
        ("icq", "<H", 407), ("kind409", "<B", 409), ("value410", "<I", 410),
    ]),
    # IDC block as filled: common data, the five sections from 18 (JRF 5,
    # Rx RSB 88, IP2 82, Tx RSB 82, CA Rx RSB 88 bytes), the entry count.
    "idcblock": (370, [
        ("technology", "<H", 0), ("band", "<H", 2), ("sub_band", "<B", 4), ("ul_khz", "<I", 5), ("dl_khz", "<I", 9),
        ("type_mask", "<H", 13), ("use_cal_params", "<B", 15), ("version", "<B", 16), ("any_enabled", "<B", 17),
        ("jrf_enabled", "<B", 18), ("jrf_lna", "<B", 19), ("jrf_bw_mask", "<H", 20), ("jrf_action", "<B", 22),
        ("rxrsb_enabled", "<B", 23), ("rxrsb_lna", "<B", 24), ("rxrsb_bw_mask", "<H", 25), ("rxrsb_action", "<B", 27),
        ("rxrsb_lna_present", "<B", 30), ("rxrsb_lna_count", "<B", 52), ("rxrsb_rgi", "<B", 106),
        ("ip2_enabled", "<B", 111), ("ip2_bw_mask", "<H", 112), ("ip2_action", "<B", 114), ("ip2_freq_present", "<B", 115),
        ("ip2_bw_present", "<B", 116), ("ip2_freq_count", "<B", 117), ("ip2_freq0", "<I", 118), ("ip2_freq1", "<I", 122),
        ("ip2_bw_count", "<B", 138), ("ip2_bw0", "<I", 139), ("ip2_rgi_present", "<B", 187), ("ip2_rgi", "<B", 188),
        ("ip2_reserved", "<I", 189),
        ("txrsb_enabled", "<B", 193), ("txrsb_rgi_present", "<B", 199), ("txrsb_rgi", "<B", 200),
        ("carxrsb_enabled", "<B", 275), ("carxrsb_rgi", "<B", 358),
        ("entries_present", "<B", 363), ("entry_count", "<H", 364), ("entries_slot", "<I", 366),
    ]),
    "idcentry": (358, [
        ("key2", "<H", 0), ("key0", "<H", 2), ("key3", "<H", 4), ("reserved6", "<H", 6), ("key4", "<H", 8),
        ("type_mask", "<H", 10), ("any_enabled", "<B", 12), ("jrf_enabled", "<B", 13), ("jrf_lna", "<B", 14),
        ("rxrsb_enabled", "<B", 18), ("rxrsb_rgi", "<B", 101), ("ip2_enabled", "<B", 106), ("ip2_action", "<B", 109),
        ("ip2_rgi", "<B", 183), ("txrsb_rgi", "<B", 195), ("carxrsb_rgi", "<B", 353),
    ]),
    # XPT characterization build block: RGI-bias part from 1, Pin part from
    # 396, Volterra part from 845, each led by its flag byte.
    "charbuild": (1485, [
        ("rgibias_flag", "<B", 0), ("rb_one", "<B", 1), ("rb_r0", "<I", 2), ("rb_r1", "<H", 6), ("rb_rgis", "<H", 8),
        ("rb_rgi0", "<H", 10), ("rb_rgi1", "<H", 12), ("rb_biases", "<H", 70), ("rb_bias0", "<H", 72),
        ("rb_bias2", "<H", 76), ("rb_r2", "<H", 312), ("rb_r3", "<h", 314), ("rb_power0", "<h", 316),
        ("rb_power1", "<h", 318), ("rb_override", "<B", 376), ("rb_r4a", "<I", 377), ("rb_r4c", "<I", 385),
        ("rb_r5a", "<B", 389), ("rb_r5b", "<B", 390), ("rb_r6a", "<B", 391), ("rb_r6b", "<B", 392),
        ("pin_flag", "<B", 395), ("pin_one", "<B", 396), ("pin_p0", "<I", 397), ("pin_p1_count", "<H", 401),
        ("pin_p1_0", "<I", 403), ("pin_n", "<H", 467), ("pin_p2_0", "<H", 469), ("pin_p3_0", "<H", 481),
        ("pin_p4_0", "<H", 493), ("pin_p6_0", "<H", 505), ("pin_p7_0", "<h", 517), ("pin_p5_0", "<h", 529),
        ("pin_p8", "<B", 541), ("pin_override", "<B", 542), ("pin_p9a", "<I", 543), ("pin_limit", "<B", 555),
        ("pin_p10", "<B", 556), ("pin_limit_n", "<H", 557), ("pin_p11a_0", "<h", 559), ("pin_p11b_0", "<h", 571),
        ("pin_ext", "<B", 583), ("pin_p12_count", "<H", 584), ("pin_p12_0", "<H", 586), ("pin_p13", "<H", 842),
        ("volterra_flag", "<B", 844), ("vk_one", "<B", 845), ("vk_entries", "<B", 846), ("vk_pa0", "<B", 847),
        ("vk_pa1", "<B", 848), ("vk_pa7", "<B", 854), ("vk_mode0", "<B", 855), ("vk_mode1", "<B", 856),
        ("vk_mode7", "<B", 862), ("vk_rgicount0", "<B", 863), ("vk_rgicount1", "<B", 864),
        ("vk_e0_rgi0", "<H", 871), ("vk_e0_rgi9", "<H", 889), ("vk_e1_rgi0", "<H", 891), ("vk_e0_bias0", "<H", 1031),
        ("vk_e1_bias1", "<H", 1053), ("vk_v0", "<H", 1191), ("vk_v1", "<H", 1193), ("vk_v3", "<B", 1195),
        ("vk_et", "<B", 1196), ("vk_et_count", "<H", 1197), ("vk_et0", "<H", 1199), ("vk_v2", "<H", 1455),
        ("vk_override", "<B", 1457), ("vk_v4a", "<I", 1458), ("vk_v5a", "<I", 1462), ("vk_v5c", "<I", 1478),
        ("vk_delay", "<B", 1482), ("vk_v6", "<H", 1483),
    ]),
    "charexec": (24, [
        ("rb_a", "<B", 0), ("rb_b", "<B", 1), ("rb_code", "<H", 2), ("rb_rgi", "<H", 4), ("rb_bias", "<H", 6),
        ("zero8", "<H", 8), ("pin_a", "<B", 10), ("pin_b", "<B", 11), ("pin_value", "<i", 12), ("vk_a", "<B", 16),
        ("vk_b", "<B", 17), ("vk_code", "<H", 18), ("vk_entry", "<H", 20), ("vk_rgi", "<H", 22),
    ]),
    "idc": (370, [
        ("w0", "<i", 0), ("b4", "<B", 4), ("w5", "<i", 5), ("w9", "<i", 9), ("h13", "<H", 13),
        ("g1_marker", "<I", 18), ("g1_marker105", "<H", 105), ("g2_marker187", "<H", 187),
        ("g3_w197", "<I", 197), ("g4_marker357", "<H", 357), ("entry_count", "<H", 364),
    ]),
}

# Radio set-up block: header, then "count" entries of 202 bytes (format 1).
RADIO_SETUP_HEADER = [("format", "<B", 0), ("type", "<B", 1), ("technology", "<H", 2), ("operation", "<B", 4),
                      ("count", "<B", 5)]
RADIO_SETUP_ENTRY_V1 = [
    ("band", "<H", 0), ("sub_band", "<B", 2), ("bandwidth", "<B", 3), ("freq_mode4", "<B", 4), ("freq_mode5", "<B", 5),
    ("frequency_khz", "<I", 6), ("channel_mode", "<B", 38), ("channel", "<i", 39), ("rfm_device", "<H", 71),
    ("signal_path", "<H", 73), ("antenna_path", "<H", 75), ("key_extra", "<H", 77), ("pll_id", "<H", 79),
    ("direction", "<B", 81), ("waveform", "<B", 82), ("zero83", "<I", 83), ("rb_count", "<B", 87),
    ("rb_start", "<B", 88), ("scs", "<i", 89), ("aux", "<H", 200),
]

RADIO_SETUP_ENTRY_V0 = [
    ("band", "<H", 0), ("sub_band", "<B", 2), ("bandwidth", "<B", 3), ("channel_present", "<B", 4),
    ("channel", "<i", 5), ("rfm_device", "<H", 37), ("signal_path", "<i", 39), ("antenna_path", "<H", 43),
    ("reserved", "<H", 45), ("nv_container", "<B", 47), ("role", "<B", 48), ("waveform", "<B", 49),
    ("zero50", "<I", 50), ("rb_count", "<B", 54), ("rb_start", "<B", 55),
]


def decode_radio_setup(data):
    lines = []
    for name, fmt, off in RADIO_SETUP_HEADER:
        lines.append(f"radiosetup.{name}={struct.unpack_from(fmt, data, off)[0]}")
    size, limit, fields = (202, 24, RADIO_SETUP_ENTRY_V1) if data[0] == 1 else (163, 29, RADIO_SETUP_ENTRY_V0)
    for i in range(min(data[5], limit)):
        base = 6 + size * i
        for name, fmt, off in fields:
            lines.append(f"radiosetup.e{i}_{name}={struct.unpack_from(fmt, data, base + off)[0]}")
    return lines


def decode_apt_block(data):
    """APT build block: header, linearizer points, full-bias records, AAPT records."""
    u8 = lambda off: data[off]
    u16 = lambda off: struct.unpack_from("<H", data, off)[0]
    s16 = lambda off: struct.unpack_from("<h", data, off)[0]
    u32 = lambda off: struct.unpack_from("<I", data, off)[0]
    out = {"kind": u8(0), "kind16": u16(0), "assist": u8(1), "nonzero_bytes": sum(1 for b in data if b)}
    out["lin_duration"] = s16(2)
    out["lin_states"] = u8(4)
    slot = 0
    for k in range(min(u8(4), 8)):
        out[f"lin_pa{k}"] = u8(5 + k)
        out[f"lin_count{k}"] = u8(13 + k)
        for i in range(u8(13 + k)):
            if slot >= 256:
                break
            out[f"lin_p{slot}_power"] = s16(21 + 2 * slot)
            out[f"lin_p{slot}_bias"] = u16(533 + 2 * slot)
            out[f"lin_p{slot}_icq"] = u16(1045 + 2 * slot)
            out[f"lin_p{slot}_delta"] = s16(1558 + 2 * slot)
            slot += 1
    out["lin_delta_flag"] = u8(1557)
    out["full_mode"] = u8(2070)
    out["full_channel"] = u32(2071)
    out["full_frequency"] = u32(2075)
    out["full_duration"] = s16(2079)
    out["full_states"] = u8(2081)
    for k in range(8):
        r = 2082 + 272 * k
        out[f"full{k}_nonzero"] = sum(1 for b in data[r:r + 272] if b)
        out[f"full{k}_pa"] = u8(r)
        out[f"full{k}_bias"] = u16(r + 1)
        out[f"full{k}_icq"] = u16(r + 3)
        out[f"full{k}_rgis"] = u8(r + 5)
        for i in range(min(u8(r + 5), 64)):
            out[f"full{k}_rgi{i}"] = u16(r + 6 + 2 * i)
            out[f"full{k}_power{i}"] = s16(r + 135 + 2 * i)
        out[f"full{k}_option"] = u8(r + 134)
        out[f"full{k}_power0"] = s16(r + 135)
        out[f"full{k}_power1"] = s16(r + 137)
        out[f"full{k}_pa_gain"] = s16(r + 263)
        out[f"full{k}_limits"] = u8(r + 265)
        out[f"full{k}_max"] = s16(r + 266)
        out[f"full{k}_min"] = s16(r + 268)
        out[f"full{k}_min_delta"] = s16(r + 270)
    out["aapt7_frequency"] = u32(10037)
    out["aapt7_duration"] = u16(10041)
    out["aapt7_states"] = u8(10043)
    for k in range(8):
        r = 10044 + 274 * k
        out[f"aapt7_{k}_nonzero"] = sum(1 for b in data[r:r + 274] if b)
        out[f"aapt7_{k}_bias"] = u16(r + 1)
        out[f"aapt7_{k}_icq"] = u32(r + 3)
        out[f"aapt7_{k}_rgi0"] = u16(r + 8)
        out[f"aapt7_{k}_rgi63"] = u16(r + 8 + 126)
        out[f"aapt7_{k}_option"] = u8(r + 136)
        out[f"aapt7_{k}_power0"] = s16(r + 137)
        out[f"aapt7_{k}_max"] = s16(r + 268)
        out[f"aapt7_{k}_min"] = s16(r + 270)
        out[f"aapt7_{k}_min_delta"] = s16(r + 272)
        out[f"aapt7_{k}_pa"] = u8(r)
        out[f"aapt7_{k}_rgis"] = u8(r + 7)
        out[f"aapt7_{k}_pa_gain"] = s16(r + 265)
        out[f"aapt7_{k}_limits"] = u8(r + 267)
        for i in range(min(u8(r + 7), 64)):
            out[f"aapt7_{k}_rgi{i}"] = u16(r + 8 + 2 * i)
            out[f"aapt7_{k}_upower{i}"] = u16(r + 137 + 2 * i)
    out["aapt8_backoff"] = s16(12245)
    out["aapt8_margin"] = s16(12247)
    out["aapt8_nonzero"] = sum(1 for b in data[12236:12260] if b)
    out["aapt8_states"] = u8(12236)
    for k in range(8):
        out[f"aapt8_pa{k}"] = u8(12237 + k)
        out[f"aapt9_pa{k}"] = u8(12261 + k)
    out["aapt8_adjust"] = s16(12249)
    out["aapt8_disable_psat"] = u8(12251)
    out["aapt8_groups"] = u32(12252)
    out["aapt8_group_slot"] = u32(12256)
    out["aapt9_states"] = u8(12260)
    out["aapt9_nonzero"] = sum(1 for b in data[12260:12270] if b)
    decode_apt_tx_regions(data, out)
    return [f"aptblock.{k}={v}" for k, v in out.items()]


def decode_xpt_block(data, prefix="xptblock"):
    """XPT build block (4206 bytes): state header, calibration points, M-line
    and detrough area, trailing flags and the pre-sweep bias list."""
    u8 = lambda off: data[off]
    u16 = lambda off: struct.unpack_from("<H", data, off)[0]
    s16 = lambda off: struct.unpack_from("<h", data, off)[0]
    s32 = lambda off: struct.unpack_from("<i", data, off)[0]
    out = {"one0": u8(0), "one1": u8(1), "action": u8(2), "dbg_flag": u8(3), "dbg_param": s32(4), "one8": u8(8),
           "mode": u8(9), "pa_state": u8(10), "icq": u16(11), "box_meas": u8(13), "one14": u8(14),
           "frequency_mode": u8(15), "one16": u8(16), "upper_bound": s32(17), "sss_flag": u8(21), "sss_start": u8(22),
           "sss_stop": u8(23), "sss_step": struct.unpack_from("<b", data, 24)[0], "hdr_flag": u8(25), "hdr_pa": u8(26),
           "hdr_max_bias": u16(27), "hdr_icq": u16(29), "points_flag": u8(31), "points_mod256": u16(32),
           "points_kind": u8(34), "rgis": u16(35), "biases": u16(237), "iqs": u16(639), "tail_flag": u8(841),
           "tail_pa": u8(842), "tail_icq": u16(843), "one2047": u8(2047), "zero2048": u16(2048),
           "compression": u16(2050), "fit_type": u8(2052), "max_supply": u16(2053), "vmin": u16(2055),
           "meas_count": u8(2057), "calc_count": u8(2070), "et16": u16(2083), "et_tables": u8(2085),
           "opt_flag": u8(4166), "opt_value": s32(4167), "mem_kernel_a": u8(4171), "mem_kernel_b": u8(4172),
           "no64qam_a": u8(4173), "no64qam_b": u8(4174), "no_full_rb_a": u8(4175), "no_full_rb_b": u8(4176),
           "autopin_flag": u8(4177), "autopin": u8(4178), "pre_sweep": u8(4179), "pre_biases": u16(4180)}
    for i in range(min(u16(35), 100)):
        out[f"rgi{i}"] = u16(37 + 2 * i)
    for i in range(min(u16(237), 100)):
        out[f"bias{i}"] = u16(239 + 2 * i)
        out[f"power{i}"] = s16(439 + 2 * i)
    for i in range(min(u16(639), 100)):
        out[f"iq{i}"] = u16(641 + 2 * i)
    for j in range(6):
        out[f"meas{j}"] = s16(2058 + 2 * j)
        out[f"calc{j}"] = s16(2071 + 2 * j)
    for k in range(8):
        out[f"et_vmin{k}"] = u16(2086 + 2 * k)
        out[f"et_vmax{k}"] = u16(2102 + 2 * k)
        out[f"table{k}_first"] = u16(2118 + 256 * k)
        out[f"table{k}_last"] = u16(2118 + 256 * k + 254)
    for i in range(min(u16(4180), 12)):
        out[f"pre_bias{i}"] = u16(4182 + 2 * i)
    out["nonzero_bytes"] = sum(1 for b in data if b)
    return [f"{prefix}.{k}={v}" for k, v in out.items()]


def decode_xpt_area(data):
    """XPT fields of an ESC sweep record (STG0, RGI-delta and split-linearizer
    builds), with the inline XPT build block at 28804."""
    u8 = lambda off: data[off]
    u16 = lambda off: struct.unpack_from("<H", data, off)[0]
    s16 = lambda off: struct.unpack_from("<h", data, off)[0]
    s32 = lambda off: struct.unpack_from("<i", data, off)[0]
    out = {"action": u8(25299), "dbg_flag": u8(25300), "sss_flag": u8(25301), "sss_start": u8(25302),
           "sss_stop": u8(25303), "sss_step": struct.unpack_from("<b", data, 25304)[0], "points32": s32(25305),
           "mode": u8(25309), "exp_flag": u8(25310), "prescale_flag": u8(25567), "table_count": u8(25568),
           "pa": u8(27118), "upper_bound": s32(27119), "icq": u16(27123), "last_rgi": u16(27125),
           "last_bias": u16(27127), "last_power": s16(27253), "zero27317": u16(27317), "compression": u16(27319),
           "fit_type": u8(27321), "max_supply": u16(27322), "meas_count": u8(27336), "calc_count": u8(27337),
           "minus1": s32(27362), "fcomp_count": u8(27366), "fcomp_channels": u8(27367), "zero27380": u8(27380),
           "override": u16(27509), "mem_kernel": u8(27511), "seven": u8(27512), "stg_mode": u8(27513),
           "stg_pa": u8(27514), "stg_points": u8(27515), "stg_icq": u16(27516), "dpd_flag": u8(28799),
           "dpd_total": u16(28800), "dpd_start": u16(28802)}
    out["prescale_table0"] = u16(25311)
    out["prescale_table127"] = u16(25311 + 254)
    for j in range(6):
        out[f"vmin{j}"] = u16(27324 + 2 * j)
        out[f"meas{j}"] = s16(27338 + 2 * j)
        out[f"calc{j}"] = s16(27350 + 2 * j)
        out[f"fcomp{j}"] = u16(27368 + 2 * j)
        out[f"table{j}_first"] = u16(25569 + 256 * j)
        out[f"table{j}_last"] = u16(25569 + 256 * j + 254)
    for k in range(min(u8(27515), 64)):
        out[f"stg_rgi{k}"] = u16(27518 + 2 * k)
        out[f"stg_bias{k}"] = u16(27646 + 2 * k)
        out[f"stg_iq{k}"] = u16(27774 + 2 * k)
        out[f"stg_power{k}"] = s16(28414 + 2 * k)
    out["stg_zero_nonzero"] = sum(1 for b in data[27902:28414] if b)
    return [f"xptarea.{k}={v}" for k, v in out.items()] + decode_xpt_block(data[28804:28804 + 4206], "xptarea.blk")


def decode_apt_tx_regions(data, out):
    """The frequency-compensation (4258..) and connected-linearizer (5157..) regions."""
    u8 = lambda off: data[off]
    u16 = lambda off: struct.unpack_from("<H", data, off)[0]
    s16 = lambda off: struct.unpack_from("<h", data, off)[0]
    u32 = lambda off: struct.unpack_from("<I", data, off)[0]
    out["fc_channels"] = u8(4258)
    out["fc_states"] = u8(4259)
    out["fc_limits"] = u8(4900)
    for c in range(min(u8(4259), 64)):
        out[f"fc{c}_pa"] = u8(4260 + c)
        out[f"fc{c}_selection"] = u8(4324 + c)
        out[f"fc{c}_power"] = s16(4388 + 2 * c)
        out[f"fc{c}_offset"] = s16(4516 + 2 * c)
        out[f"fc{c}_rgi"] = u16(4644 + 2 * c)
        out[f"fc{c}_threshold"] = u16(4772 + 2 * c)
        out[f"fc{c}_max"] = s16(4901 + 2 * c)
        out[f"fc{c}_min"] = s16(5029 + 2 * c)
    out["con_channel"] = u32(5157)
    out["con_option"] = u8(6957)
    lists = [("pa", 5161, 1, "<B"), ("bias", 5418, 2, "<H"), ("icq", 5931, 2, "<H"), ("rgi", 6444, 2, "<H"),
             ("power", 6958, 2, "<h"), ("gain", 7471, 2, "<h"), ("dur", 7984, 2, "<H"), ("delta", 9524, 2, "<h")]
    for name, off, width, fmt in lists:
        n = u8(off)
        out[f"con_{name}_count"] = n
        for i in range(n):
            out[f"con_{name}{i}"] = struct.unpack_from(fmt, data, off + 1 + width * i)[0]
    out["con_reserved_nonzero"] = sum(1 for b in data[8497:9524] if b)


def decode(kind, path):
    if kind == "aptblock":
        with open(path, "rb") as f:
            data = f.read()
        if len(data) != 12270:
            return [f"aptblock.size={len(data)}", f"aptblock.error=size {len(data)} is not 12270"]
        return [f"aptblock.size={len(data)}"] + decode_apt_block(data)
    if kind == "xptblock":
        with open(path, "rb") as f:
            data = f.read()
        if len(data) != 4206:
            return [f"xptblock.size={len(data)}", f"xptblock.error=size {len(data)} is not 4206"]
        return [f"xptblock.size={len(data)}"] + decode_xpt_block(data)
    if kind == "xptarea":
        with open(path, "rb") as f:
            data = f.read()
        if len(data) != 58158:
            return [f"xptarea.size={len(data)}", f"xptarea.error=size {len(data)} is not 58158"]
        return [f"xptarea.size={len(data)}"] + decode_xpt_area(data)
    if kind == "radiosetup":
        with open(path, "rb") as f:
            data = f.read()
        if len(data) != 4854:
            return [f"radiosetup.size={len(data)}", f"radiosetup.error=size {len(data)} is not 4854"]
        return [f"radiosetup.size={len(data)}"] + decode_radio_setup(data)
    size, fields = LAYOUTS[kind]
    with open(path, "rb") as f:
        data = f.read()
    lines = [f"{kind}.size={len(data)}"]
    if len(data) != size:
        lines.append(f"{kind}.error=size {len(data)} is not {size}")
        return lines
    for name, fmt, off in fields:
        (value,) = struct.unpack_from(fmt, data, off)
        lines.append(f"{kind}.{name}={value}")
    return lines


def main(argv):
    if len(argv) < 3 or len(argv) % 2 == 0:
        print(__doc__, file=sys.stderr)
        return 2
    out = []
    for i in range(1, len(argv), 2):
        out.extend(decode(argv[i], argv[i + 1]))
    print("\n".join(out))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

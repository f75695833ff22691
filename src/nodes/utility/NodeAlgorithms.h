#pragma once
// The process-wide algorithms of the check and event-evaluator nodes come
// with the common utility nodes; until one is installed a node of that class
// has no algorithm and its run phases fail with the base's "no algorithm"
// error.
class IAlgorithm;

using NodeAlgorithmProvider = IAlgorithm* (*)();
void SetCheckPhoneCommAndPhoneModeAlgorithm(NodeAlgorithmProvider provider);
void SetEventEvaluatorAlgorithm(NodeAlgorithmProvider provider);
IAlgorithm* CheckPhoneCommAndPhoneModeAlgorithm();
IAlgorithm* EventEvaluatorAlgorithm();

target_sources(kslmqcommon PRIVATE
  launch/AnalyzeOption.cpp launch/LocalConnection.cpp launch/LocalSocketServer.cpp launch/NamedPipeServerStream.cpp
  launch/InterprocessMessageReceiver.cpp launch/InterprocessMessageSender.cpp)

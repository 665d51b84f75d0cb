// Run: the one place where backend commands leave the client. It finds the
// backend service through the application context (the thread's service
// pool, or a new service from the object factory), brackets every call
// with the backend profiler (scope "Run", method the command's class name),
// hands the service the session record (or none) and maps replies back
// through the operations' functions.
//
// Operations run together travel as one batch command; a single operation
// travels bare. Every reply function gets a reply: a batch reply with fewer
// items than operations, or no reply at all, fails the assertion before any
// function runs.
//
// Each thread keeps its service pool and backend profiler in thread
// variables, looked up on first need and released by the thread finalizer
// list (Thread.Vars) when the thread ends.
#pragma once

#include <initializer_list>
#include <vector>

#include "Backend.Op.h"
#include "Backend.Types.h"
#include "iAppContext.h"

struct IZvObjectSpace;

// The services of one thread; Release takes back every service handed out
// or created during a call.
struct IServicePool : public virtual IInterface {
  static constexpr TGUID IID{0x2B8E4C31, 0x7A0D, 0x4E55, {0x9F, 0x61, 0x3C, 0xD4, 0x87, 0x12, 0xA9, 0x5E}};
  // Nil when none is free.
  virtual IRef<IService> Acquire() = 0;
  virtual void Release(const IRef<IService>& AService) = 0;
};

// The application context's service-pool extension.
struct IZvServicePoolACe : public virtual IZvApplicationContextExtension {
  static constexpr TGUID IID{0x15AC7A76, 0x618F, 0x4475, {0xA2, 0x98, 0x12, 0xB7, 0x54, 0x21, 0x22, 0xA1}};
  // The pool of the calling thread.
  virtual IRef<IServicePool> GetPool() = 0;
};

struct Run {
  Run() = delete;

  // Nil for a nil command (nothing acquired, nothing profiled).
  static IRef<IMsg> Cmd(const IRef<IZvObjectSpace>& AObjectSpace, const IRef<ICmd>& ACmd);
  static IRef<IMsg> Cmd(const IRef<IZvApplicationContext>& AAppContext,
                        const TMaybe<TSessionConnectionItem>& AConnection, const IRef<ICmd>& ACmd);

  static void Op(const IRef<IZvObjectSpace>& AObjectSpace, const TOp<TVoid>& AOp) { Op<TVoid>(AObjectSpace, AOp); }
  static void Op(const IRef<IZvApplicationContext>& AAppContext, const TMaybe<TSessionConnectionItem>& AConnection,
                 const TOp<TVoid>& AOp) {
    Op<TVoid>(AAppContext, AConnection, AOp);
  }
  static void Ops(const IRef<IZvObjectSpace>& AObjectSpace, std::initializer_list<TOp<TVoid>> AOps) {
    Ops<TVoid>(AObjectSpace, Vec::Create(AOps));
  }
  static void Ops(const IRef<IZvObjectSpace>& AObjectSpace, const TVec<TOp<TVoid>>& AOps) {
    Ops<TVoid>(AObjectSpace, AOps);
  }
  static void Ops(const IRef<IZvApplicationContext>& AAppContext, const TMaybe<TSessionConnectionItem>& AConnection,
                  std::initializer_list<TOp<TVoid>> AOps) {
    Ops<TVoid>(AAppContext, AConnection, Vec::Create(AOps));
  }
  static void Ops(const IRef<IZvApplicationContext>& AAppContext, const TMaybe<TSessionConnectionItem>& AConnection,
                  const TVec<TOp<TVoid>>& AOps) {
    Ops<TVoid>(AAppContext, AConnection, AOps);
  }

  template <class T>
  static T Op(const IRef<IZvObjectSpace>& AObjectSpace, const TOp<T>& AOp) {
    return Ops<T>(AObjectSpace, Vec::Create({AOp})).GetItem(0);
  }
  template <class T>
  static T Op(const IRef<IZvApplicationContext>& AAppContext, const TMaybe<TSessionConnectionItem>& AConnection,
              const TOp<T>& AOp) {
    return Ops<T>(AAppContext, AConnection, Vec::Create({AOp})).GetItem(0);
  }
  template <class T>
  static TVec<T> Ops(const IRef<IZvObjectSpace>& AObjectSpace, std::initializer_list<TOp<T>> AOps) {
    return Ops<T>(AObjectSpace, Vec::Create(AOps));
  }
  template <class T>
  static TVec<T> Ops(const IRef<IZvObjectSpace>& AObjectSpace, const TVec<TOp<T>>& AOps) {
    IRef<IZvApplicationContext> context;
    TMaybe<TSessionConnectionItem> connection;
    FromObjectSpace(AObjectSpace, context, connection);
    return Ops<T>(context, connection, AOps);
  }
  template <class T>
  static TVec<T> Ops(const IRef<IZvApplicationContext>& AAppContext, const TMaybe<TSessionConnectionItem>& AConnection,
                     std::initializer_list<TOp<T>> AOps) {
    return Ops<T>(AAppContext, AConnection, Vec::Create(AOps));
  }
  // The core of every form: none sends nothing, one sends its own command,
  // several one batch; the results in operation order.
  template <class T>
  static TVec<T> Ops(const IRef<IZvApplicationContext>& AAppContext, const TMaybe<TSessionConnectionItem>& AConnection,
                     const TVec<TOp<T>>& AOps) {
    int n = AOps.GetCount();
    std::vector<T> results;
    results.reserve(static_cast<size_t>(n));
    if (n == 1) {
      const TOp<T>& op = AOps.GetItem(0);
      IRef<IMsg> reply = Cmd(AAppContext, AConnection, op.fCmd);
      CheckReply(reply);
      results.push_back(op.fHandle(reply));
    } else if (n > 1) {
      std::vector<IRef<ICmd>> cmds;
      cmds.reserve(static_cast<size_t>(n));
      for (const TOp<T>& op : AOps) cmds.push_back(op.fCmd);
      TVec<IRef<IMsg>> items = BatchItems(Cmd(AAppContext, AConnection, IRef<ICmd>(TBatchCmd::New(cmds))), n);
      for (int i = 0; i < n; ++i) results.push_back(AOps.GetItem(i).fHandle(items.GetItem(i)));
    }
    return Vec::Create(std::move(results));
  }

  // The object space's application context and its session record (the
  // object space must be open: one without a connection item fails the
  // assertion).
  static void FromObjectSpace(const IRef<IZvObjectSpace>& AObjectSpace, IRef<IZvApplicationContext>& AAppContext,
                              TMaybe<TSessionConnectionItem>& AConnection);

 private:
  static void CheckReply(const IRef<IMsg>& AReply);
  // The items of the batch reply to ACount commands.
  static TVec<IRef<IMsg>> BatchItems(const IRef<IMsg>& AReply, int ACount);
};

// The calling thread's pool and profiler references are dropped.
void ZvBackendRunClearThreadVars();

void BackendRunInitialization();
void BackendRunFinalization();

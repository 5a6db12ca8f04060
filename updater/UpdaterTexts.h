#pragma once

#include "ProductInfo.h"

#include <QString>

// The texts the updater shows.
namespace mirulan::update {

inline const QString kProductName = product::name();
inline const QString kUpdaterTitle = product::name() + QStringLiteral("在线升级");
inline const QString kDictionaryExecutable = product::name();

// An installed package's files belong to the system's package manager.
inline const QString kInstalledByPackageManager = QStringLiteral(
    "本程序是用软件包安装的，它的文件由系统的软件包管理器管理，不能在线升级。请用软件包管理器（例如 apt）升级本程序。");
inline const QString kFetchFailed = QStringLiteral("下载升级文件失败，请检查网络是否连通！");
// The descriptor (or its signature) passed its size limit while arriving, or
// did not arrive by its deadline.
inline const QString kDescriptorTooLarge = QStringLiteral("服务器发送的升级信息过大，不是有效的升级信息，已拒绝升级！");
inline const QString kDescriptorTimedOut
    = QStringLiteral("服务器响应太慢，没有在限定时间内发完升级信息，请稍后再试或选择其他服务器！");
// The descriptor's request was redirected (never followed), or answered with a
// head that is not HTTP or too large to be believed (a header flood).
inline const QString kDescriptorRedirected = QStringLiteral("服务器把升级信息转到了其他地址，为了安全已拒绝升级！");
inline const QString kDescriptorBadReply
    = QStringLiteral("服务器的应答头过长或格式不正确，不是有效的升级信息，已拒绝升级！");
inline const QString kNoNewerVersion = QStringLiteral("你现在使用的是最新版本，无需升级！");
inline const QString kInstallFailed = QStringLiteral("在复制和删除升级文件时出错，请检查是否已关闭update目录文件！");
inline const QString kInstalledPrefix = QStringLiteral("升级完成，最新版本为：");
inline const QString kInstalledSuffix = QStringLiteral("\r\n单击确定按钮将运行新版本！");

// Refusals of a descriptor that is not believed; nothing is transferred.
inline const QString kUnsigned = QStringLiteral("升级信息没有签名，为了安全已拒绝升级！");
inline const QString kBadSignature = QStringLiteral("升级信息的签名不正确，为了安全已拒绝升级！");
inline const QString kExpired = QStringLiteral("升级信息已过期，为了安全已拒绝升级！");
inline const QString kOtherProduct = QStringLiteral("升级信息不是本产品的，已拒绝升级！");
inline const QString kOtherVersion = QStringLiteral("升级信息不是为当前版本发布的，为了安全已拒绝升级！");
inline const QString kMalformed = QStringLiteral("升级信息不完整，已拒绝升级！");
inline const QString kUnsafePath = QStringLiteral("升级信息中的文件名或目录不安全，已拒绝升级！");
// Transfers that did not all complete: nothing is installed, what arrived stays for the next run.
inline const QString kIncomplete = QStringLiteral("有升级文件没有下载完整或校验失败，没有安装任何文件，请稍后再试！");
// A file's reply header did not arrive by its deadline.
inline const QString kServerTooSlow = QStringLiteral(
    "服务器响应太慢，有升级文件没有在限定时间内开始下载，没有安装任何文件，请稍后再试或选择其他服务器！");
// A file's request was redirected, or answered with a head not believed.
inline const QString kFileRedirected
    = QStringLiteral("服务器把升级文件转到了其他地址，为了安全已拒绝下载，没有安装任何文件！");
inline const QString kFileBadReply
    = QStringLiteral("服务器对升级文件的应答头过长或格式不正确，没有安装任何文件，请稍后再试或选择其他服务器！");
// The disk filled up during a download; the partial file has been removed.
inline const QString kDownloadDiskFull = QStringLiteral(
    "磁盘空间不足，升级文件没有下载完整，已删除未下载完的文件，没有安装任何文件，请腾出磁盘空间后再试！");
// The installation ran out of room, or met a link where a file was to go;
// every file is the old one again.
inline const QString kInstallDiskFull
    = QStringLiteral("磁盘空间不足，不能复制升级文件，原来的文件没有改变，请腾出磁盘空间后再试！");
inline const QString kInstallRefusedLink
    = QStringLiteral("要替换的文件或其所在目录是指向别处的链接，为了安全已拒绝安装，原来的文件没有改变！");
// A directory the installation must write in cannot be written (a read-only
// mount, no permission); %1 is the directory.  Told before anything is closed or replaced.
inline const QString kDirectoryReadOnly
    = QStringLiteral("不能写入目录“%1”，没有安装任何文件，请检查程序目录是否只读！");
// The running dictionary did not close when asked.
inline const QString kDictionaryNoAnswer = product::name() + QStringLiteral("没有响应关闭请求，请先关闭它再升级！");

inline const QString kBadServerIndex = QStringLiteral("List index out of bounds (%1)");

} // namespace mirulan::update

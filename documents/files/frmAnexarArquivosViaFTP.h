#pragma once
#include "core/frmSimples.h"
#include "core/ui/WidgetsQt.h"

#include <QStringList>
#include <functional>

// "Anexar arquivos": sends the files the user lists to a folder of an FTP server, with a progress bar per
// file, and hands back the names under which the sent ones were stored. Opened by
// TGeral::AnexarArquivosViaFTP; OK when at least one file was sent.
class TfrmAnexarArquivosViaFTP : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmAnexarArquivosViaFTP(QWidget *parent = nullptr);

    QString FTPHost, FTPUserName, FTPPassword, FTPPasta;
    QStringList *ArquivosDestino = nullptr;   // owned by the caller: the stored names of the files sent

    QLabel *lblStatus;
    QTreeWidget *lsvArquivos;   // name; progress text; data: path (role UserRole), progress 0..10000 (UserRole + 1)
    QPushButton *btnAdicionar, *btnRemover, *btnAnexar;
    bool FTPEmProcesso = false;

    void btnAdicionarClick();
    void btnRemoverClick();
    void btnAnexarClick();

    // The files to add (a dialog by default; tests answer it).
    std::function<QStringList()> EscolheArquivos;

protected:
    void FormShow() override;
    void FormKeyDown(int &Key, Qt::KeyboardModifiers Shift) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void progresso(QTreeWidgetItem *it, qint64 feito, qint64 total);
};

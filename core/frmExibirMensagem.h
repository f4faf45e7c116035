#pragma once
#include "core/frmSimples.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"

#include <QUrl>
#include <functional>

// Name of a stored message attachment as the list shows it: without its 16-character time prefix.
QString NomeAnexoSemPrefixo(const QString &nmArquivo);
// Address of a message attachment on the group's web server (every character of the name escaped).
QUrl UrlAnexoMensagem(const QString &nmArquivo);
// Messages the user has to read today (dtHoje: the server's date), oldest first.
void AbreMensagensPendentes(db::Query &qry, int idUsuario, int idFilial, const QDate &dtHoje);

// "Mensagem para você": one message to the logged user, its attachments and "Marcar como lida".
// Also a plain text box (idMensagem 0) for notices.
class TfrmExibirMensagem : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmExibirMensagem(QWidget *parent = nullptr);

    int idMensagem = 0;
    qint64 ProgressoMax = 0;
    QLabel *lblDsTitulo;
    QTextEdit *redDsMensagem;
    QTreeWidget *lsvArquivos;
    QLabel *lbl2;
    QLabel *lbl3;
    QLabel *lblStatus;
    QPushButton *btnMarcarComoLida;
    db::Query qryArquivos;
    db::StoredProc SPItbgMensagemLida;
    // Folder chooser of the download (Local->SelectDirectory by default); false when cancelled.
    std::function<bool(QString &)> EscolhePasta;

    // Prepares the dialog for one message (id, title and type); loads its text.
    void Prepara(int id, const QString &titulo, int nnTipoMensagem);
    void MontaArquivos();
    // Turns the dialog into a plain text box with a red title.
    void ComoCaixaDeTexto(const QString &titulo, const QString &texto);

public slots:
    void lsvArquivosDblClick();
    void btnMarcarComoLidaClick();

protected:
    void FormShow() override;
    void FormKeyDown(int &Key, Qt::KeyboardModifiers Shift) override;
};

// Shows, one after the other, every message the logged user has not read yet.
void MostraMensagensNaoLidas();

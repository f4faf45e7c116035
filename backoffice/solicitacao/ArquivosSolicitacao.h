#pragma once
// Files of the request entry form in the cloud storage, under "solicitacao-cpd/": the upload, the removal,
// and what happens to them when the form is saved or closed. One object per open form; it remembers the
// uploads the form has not saved yet (deleted again when the form closes without saving) and the stored
// files taken off a list (deleted only once the save has committed). No widgets here.
#include <QString>
#include <QStringList>

class TSessaoUsuario;
namespace net { class TArmazenamento; }

namespace backoffice {

inline const QString PastaSolicitacaoCPD = QStringLiteral("solicitacao-cpd/");

// A file put in storage by the form.
struct ArquivoEnviado {
    QString nmArquivo;      // the cleaned file name, as lists show it
    QString nmOriginal;     // the file name as chosen (without folder)
    QString dsCaminho;      // stored path: key without the folder ("yymmddhhnnsszzz-name")
    QString dsTamanho;      // size text
};

class TArquivosSolicitacao {
public:
    TArquivosSolicitacao(net::TArmazenamento &armazenamento, const TSessaoUsuario *sessao = nullptr);

    // Busy mark: an upload or removal is under way.
    bool EmProcesso() const { return m_emProcesso; }

    // Uploads the local file under a new key. Throws std::runtime_error with the text to show: the busy
    // message, or "Não foi possível anexar o arquivo " + the local path when the storage refuses or fails.
    ArquivoEnviado Envia(const QString &arquivoLocal);
    // Deletes the object "solicitacao-cpd/" + dsCaminho now (an upload of this form not saved yet).
    // Throws std::runtime_error (busy message, or the failure) and then leaves everything as it was.
    void Exclui(const QString &dsCaminho);
    // A stored file taken off a list: its object is deleted by ConcluiGravacao, after the save commits.
    void AdiaExclusao(const QString &dsCaminho);

    // The save committed: the form's uploads stay, the deferred deletions run. The stored paths that
    // could not be deleted (to report; never thrown).
    QStringList ConcluiGravacao();
    // The form closes without saving: its uploads are deleted, deferred deletions forgotten. The stored
    // paths that could not be deleted.
    QStringList Descarta();

    // Uploads of this form not saved yet, and stored files waiting for their deletion.
    QStringList Pendentes() const { return m_enviados; }
    QStringList Adiados() const { return m_adiados; }

    static QString MensagemEmProcesso();

private:
    bool apaga(const QString &dsCaminho);
    // Every file removed from storage; the ones the storage refused.
    QStringList apagaTodos(const QStringList &caminhos);
    net::TArmazenamento &m_arm;
    const TSessaoUsuario *m_sessao;
    bool m_emProcesso = false;
    QStringList m_enviados;
    QStringList m_adiados;
};

} // namespace backoffice

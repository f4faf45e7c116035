#pragma once
#include <QWidget>
#include <functional>

#include "core/ui/Avisos.h"

class QCheckBox;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TAnexo;
class TServicosPrograma;
class TSessaoUsuario;

// The attachments of one protocol: a ticked list with "Anexar", "Download", "Excluir" and "Marcar todos". The
// files travel through the protocol storage (the program's cloud storage, keys "protocolo/" + stored name).
class TAnexosProtocolo : public QWidget {
    Q_OBJECT
public:
    // idProtocolo gives the protocol the page shows at the moment of each action; the session (the
    // attachments' author) and the program's services are kept by reference.
    TAnexosProtocolo(const TSessaoUsuario &sessao, TServicosPrograma &servicos, std::function<int()> idProtocolo,
                     QWidget *parent = nullptr);
    ~TAnexosProtocolo() override;

    QPushButton *btnAnexar, *btnDownload, *btnExcluirAnexo;
    QCheckBox *chbMarcarTodosAnexos;
    QTreeWidget *lsvAnexos;
    // Message of a failed upload.
    QString FalhaAoAnexar = QStringLiteral("Falha ao anexar arquivos!");
    // File and folder choosers (dialogs by default); tests put their own.
    std::function<QStringList()> EscolheArquivos;
    std::function<bool(QString &)> EscolhePasta;
    // Where the panel speaks to the user (the program's boxes by default).
    TAvisos *Avisos = &TAvisos::Programa();

    void MontaAnexos();
    QList<TAnexo *> AnexosMarcados() const;
    void Anexar();
    void BaixaMarcados();
    void ExcluiMarcados();
    // Downloads the selected attachment and offers to open it.
    void BaixaSelecionado();

private:
    void limpaAnexos();
    // The ticked attachments, or none after telling the user why.
    QList<TAnexo *> marcadosPara(const QString &nenhumMarcado);
    QTreeWidgetItem *itemDo(const TAnexo *a) const;
    // Downloads into the folder, showing it on the item; the file written, or empty after the error message.
    QString baixa(TAnexo *a, const QString &pasta);
    const TSessaoUsuario &m_sessao;
    TServicosPrograma &m_servicos;
    std::function<int()> m_idProtocolo;
    QList<TAnexo *> m_anexos;
};

#pragma once
#include <QWidget>
#include <functional>

class QCheckBox;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TAnexo;

// The attachments of one protocol: a ticked list with "Anexar", "Download", "Excluir" and "Marcar todos". The
// files travel through the protocol storage (ArmazenamentoProtocolos, keys "protocolo/" + stored name).
class TAnexosProtocolo : public QWidget {
    Q_OBJECT
public:
    // idProtocolo gives the protocol the page shows at the moment of each action.
    explicit TAnexosProtocolo(std::function<int()> idProtocolo, QWidget *parent = nullptr);
    ~TAnexosProtocolo() override;

    QPushButton *btnAnexar, *btnDownload, *btnExcluirAnexo;
    QCheckBox *chbMarcarTodosAnexos;
    QTreeWidget *lsvAnexos;
    // Message of a failed upload.
    QString FalhaAoAnexar = QStringLiteral("Falha ao anexar arquivos!");
    // File and folder choosers (dialogs by default); tests put their own.
    std::function<QStringList()> EscolheArquivos;
    std::function<bool(QString &)> EscolhePasta;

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
    std::function<int()> m_idProtocolo;
    QList<TAnexo *> m_anexos;
};

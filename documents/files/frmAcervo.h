#pragma once
#include "core/frmSimples.h"
#include "core/ui/WidgetsQt.h"

#include <functional>
#include <memory>

class TfrmVerArquivosNaNuvem;
namespace acervo { class TAcervo; }

// "Acervo Filial": the pictures of one branch, with their type, measures and remarks: include, replace,
// remove, view and download. Each toolbar button shows only for a user granted its code.
class TfrmAcervo : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmAcervo(QWidget *parent = nullptr);
    ~TfrmAcervo() override;

    int idFilial = 0;
    QString nmFilial;

    QLabel *lblFilial;
    QToolButton *btnIncluir, *btnEditar, *btnExcluir, *btnVisualizar, *btnBaixar;
    QFrame *pnlInclusao;
    QLineEdit *edtArquivo, *edtMedidas, *edtObservacoes;
    QToolButton *btnLimparArquivo, *btnBuscarArquivo;
    QComboBox *cbbTipo;
    QPushButton *btnGravar, *btnCancelar;
    QTreeWidget *LSVAnexos;   // Nome, Tipo, Data, Usuário, Medida, Ativo; data: idRegistro, urlArquivo
    QString ArquivoEscolhido;

    void MontaLista();
    void btnIncluirClick();
    void btnBuscarArquivoClick();
    void btnGravarClick();
    void btnEditarClick();
    void btnExcluirClick();
    void btnBaixarClick();
    void btnVisualizarClick();

    // Dialogs and the viewer (tests answer them).
    std::function<QString()> EscolheImagem;
    std::function<QString(const QString &nomeProposto)> EscolheDestino;
    std::function<void(TfrmVerArquivosNaNuvem *)> MostraVisualizador;

protected:
    void FormShow() override;
    void FormClose(TCloseAction &Action) override;

private:
    QTreeWidgetItem *selecionado(const QString &mensagem);
    bool nomeCabe(const QString &arquivo);
    std::unique_ptr<acervo::TAcervo> m_acervo;
};

#pragma once
#include "contracts/form/paginas/PaginaContrato.h"
#include "contracts/servicos/RegrasDependentes.h"
#include "core/ui/WidgetsQt.h"

#include <QDate>
#include <QVariant>
#include <memory>

namespace contrato { class JanelaContrato; }
namespace db { class Query; }

// Dependants page: the contract's members, their order and their actions (context menu of the list).
class TPaginaDependentes : public TPaginaContrato {
    Q_OBJECT
public:
    explicit TPaginaDependentes(QWidget *parent = nullptr);
    ~TPaginaDependentes() override;
    void Mostra(int idContrato) override;

    QMenu *PopDependentes;
    QAction *MenuItem4, *ExportarListaemExcel1;
    QTreeWidget *LsvDependentes, *lvAdesaoDependente;
    QLabel *lblTituloAdesaoDependente, *lblTotalDependentes;
    QPushButton *BtnIncluirDependente, *BtnAlterarDependente, *BtnExcluirDependente, *BtnSubstituirPeloTitular,
        *BtnReordenar, *BtnAdicionarAoSeguro;
    QCheckBox *chkExportarFalecidos;

    // The dependant rules handed to the dependant editor; the list keeps `Regras.QtdAdic` counted too.
    servicos::TRegrasDependentes Regras;
    int qtdDependestesAcimaIdade = 0;
    bool NaoExcluiDependente = false;
    QDate DataAtual;
    // Where the export writes its workbook (empty: a temporary file opened for the user).
    QString ArquivoExportacao;

    void MontaDependentes(int idContrato);
    void VerificaRegrasDependentes();
    void MontaAdesoesCliente(int idPessoa, QTreeWidget *lista);
    // The person of the selected dependant; 0 without a selection.
    int idPessoaSelecionada() const { return valor(QStringLiteral("idPessoa")).toInt(); }

public slots:
    void BtnIncluirDependenteClick();
    void BtnAlterarDependenteClick();
    void BtnExcluirDependenteClick();
    void BtnSubstituirPeloTitularClick();
    void btnReordenarClick();
    void ExportarListaemExcel1Click();
    void LsvDependentesSelectItem();

signals:
    // "&Adicionar Cobertura": the coverage page adds the selected dependant.
    void adicionarAoSeguro();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    contrato::JanelaContrato *janela() const;
    int idContratoAtual() const;
    QTreeWidgetItem *selecionado() const;
    // The selected row's value of a column of the dependants query.
    QVariant valor(const QString &campo) const;
    void abreEditor(bool alterar);
    std::unique_ptr<db::Query> m_qry;
};

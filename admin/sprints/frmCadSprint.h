#pragma once
#include "admin/sprints/Sprint.h"
#include "core/frmCad_SPMestreDetalhe.h"

#include <functional>

class QDialog;
namespace office { class PastaDeTrabalho; }

// "Cadastro de Sprint": sprints, the protocols of the sprint (tab "Protocolos") and their activities
// (tab "Atividades").
class TfrmCadSprint : public TfrmCad_SPMestreDetalhe {
    Q_OBJECT
public:
    explicit TfrmCadSprint(QWidget *parent = nullptr);

    QCheckBox *chbSomenteAtivos;
    QLineEdit *edtDtInicio, *edtDtFim, *edtDsSprint;
    QComboBox *cmbProductOwner, *cmbDepartamento;
    QCheckBox *chbFlAtivo;

    QWidget *tbsProtocolos;
    QPushButton *btnAdicionarProtocolo, *btnAlterarProtocolo, *btnRemoverProtocolo, *btnAcima, *btnAbaixo,
        *btnImportarDoAnterior, *btnEnviarExcel;
    QComboBox *cmbFiltroDepartamento, *cmbFiltroResponsavel;
    QTreeWidget *lsvProtocolos;
    QCheckBox *chbResponsavelCor;
    QList<TproProtocoloSprint> ProtocolosSprint;   // records of the list rows (by the row's data index)

    QWidget *tbsAtividades;
    QPushButton *btnAdicionarAtividade, *btnAlterarAtividade, *btnRemoverAtividade, *btnAcimaAtividade,
        *btnAbaixoAtividade, *btnConcluiAtividade;
    QComboBox *cmbFiltroDepartamento_AbaAtividade, *cmbFiltroResponsavel_AbaAtividade, *cmbProtocolos_AbaAtividades;
    QTreeWidget *lsvAtividades;
    QCheckBox *chbAtividadeCor;
    QList<TproAtividade> AtividadesSprint;

    // Runs a modal dialog (tests answer it).
    std::function<int(QDialog *)> ExecutaDialogo;

    void tbtGravaClick() override;

    // Protocolos tab
    void ProtocolosShow();
    void MontaResponsaveis(QComboBox *departamento, QComboBox *responsavel);
    void PreparaFiltros(QComboBox *departamento, QComboBox *responsavel);
    void MontaProtocolos();
    void AdicionarProtocolo();
    void AlterarProtocolo();
    void RemoverProtocolo();
    void MovePrioridade(bool acima);
    void ImportarDoAnterior();
    // "Enviar p/ Excel": the list as shown, written to Arquivo (a new file in the work folder when empty) and
    // opened; returns the file written (empty on failure, after the message).
    QString EnviarParaExcel(const QString &Arquivo = {});
    void MontaPlanilhaProtocolos(office::PastaDeTrabalho &pasta);
    const TproProtocoloSprint *ProtocoloSelecionado() const;

    // Atividades tab
    void AtividadesShow();
    void MontaProtocolosDaAbaAtividades();
    void MontaAtividades();
    void AdicionarAtividade();
    void AlterarAtividade();
    void RemoverAtividade();
    void MoveAtividade(bool acima);
    void ConcluiAtividade();
    int AtividadeSelecionada() const;   // index into AtividadesSprint, -1 when none

protected:
    QString FiltroFixo(QVariantMap &params) override;
    QString CondicaoBusca(int item, const QString &texto, QVariantMap &params) override;
    void FormShow() override;
    void FormClose(TCloseAction &Action) override;
    void FormKeyDown(int &Key, Qt::KeyboardModifiers Shift) override;

private:
    int executa(QDialog *d);
    bool sprintAberto() const;
    void pintaProtocolos();
    void pintaAtividades();
    QTreeWidgetItem *itemDoProtocolo(int idProtocoloSprint) const;
};

#pragma once
// "Atualização Contato SMS": the SMS mobile numbers of a contract's living persons, typed one by one
// and saved together, each with its change record and contract event.
#include "aftersales/posvenda/AtualizacaoFones.h"
#include "core/frmSimples.h"

#include <QVariantMap>
#include <functional>

class QGroupBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TfrmEditaFone;

class TfrmAtualizaFonesClientes : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmAtualizaFonesClientes(QWidget *parent = nullptr);
    ~TfrmAtualizaFonesClientes() override;

    int idContrato = 0;
    QGroupBox *gbContrato, *gbPessoas;
    QLabel *lblContrato, *lblAdesao, *lblFilial, *lblTitular;
    QTreeWidget *lsvPessoas;
    QPushButton *btnOutroContrato, *btnAtualizar;

    // The contract picker (the system's by default): the chosen row's columns, empty when cancelled.
    using Seletor = std::function<QVariantMap(QWidget *origem)>;
    void DefineSeletor(Seletor s) { m_seletor = std::move(s); }

    // "Outro Contrato": asks for a contract and loads its persons.
    void OutroContrato();

protected:
    void FormShow() override;

private:
    void CarregaPessoas();
    void lsvPessoasDblClick(QTreeWidgetItem *item);
    void btnAtualizarClick();
    void Habilita(bool sim);

    QList<aftersales::PessoaFone> m_pessoas;
    Seletor m_seletor;
    bool m_escolhido = false;
};

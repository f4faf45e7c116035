#pragma once
// "Localiza Endereço": finds a registered street by narrowing state, city and district. On OK the caller
// reads the chosen street's name (NomeLogradouro(), the list's current caption), the district and city
// names (the texts of cbbBairo and cbbCidade) and idLogradouro. Never the postal code.
#include "core/frmSimples.h"

class QComboBox;
class QPushButton;
class QTreeWidget;

namespace db { class Connection; }

class TfrmLocalizaEndereco : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmLocalizaEndereco(QWidget *parent = nullptr, db::Connection *conn = nullptr);

    int idLogradouro = 0;   // set on OK

    QComboBox *cbbEstado, *cbbCidade, *cbbBairo;
    QTreeWidget *lvEnderecos;
    QPushButton *btnSelecionar;

    QString NomeLogradouro() const;

    void cbbEstadoChange();
    void cbbCidadeChange();
    void cbbBairoChange();

protected:
    void FormShow() override;

private:
    void btnSelecionarClick();
    void montaCidades();
    void montaBairros();
    void montaLogradouros();
    db::Connection *m_conn;
};
